#include "compat/font_color_text.h"

#include <cstdio>

#include "compat/integer_text.h"
#include "compat/stored_format_names.h"
#include "compat/text_compare.h"

namespace kavro {

std::string colorToString(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    for (const stored::NamedColor& named : stored::kColorNames)
        if (named.value == value) return std::string(named.name);
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", value);
    return text;
}

std::int32_t stringToColor(std::string_view text) {
    for (const stored::NamedColor& named : stored::kColorNames)
        if (equalsIgnoringCase(named.name, text)) return static_cast<std::int32_t>(named.value);
    if (const auto number = parseInteger(text)) return *number;
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace kavro
