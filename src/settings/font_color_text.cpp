#include "settings/font_color_text.h"

#include <array>
#include <cstdio>

#include "settings/integer_text.h"
#include "settings/text_compare.h"

namespace kavro {

namespace {

struct NamedColor {
    std::uint32_t value;
    const char* name;
};

constexpr std::uint32_t kSystemColor = 0x80000000u;

// Where two names share a value, the first one is the one written.
constexpr std::array<NamedColor, 42> kColorNames{{
    {0x00000000, "clBlack"},
    {0x00000080, "clMaroon"},
    {0x00008000, "clGreen"},
    {0x00008080, "clOlive"},
    {0x00800000, "clNavy"},
    {0x00800080, "clPurple"},
    {0x00808000, "clTeal"},
    {0x00808080, "clGray"},
    {0x00C0C0C0, "clSilver"},
    {0x000000FF, "clRed"},
    {0x0000FF00, "clLime"},
    {0x0000FFFF, "clYellow"},
    {0x00FF0000, "clBlue"},
    {0x00FF00FF, "clFuchsia"},
    {0x00FFFF00, "clAqua"},
    {0x00FFFFFF, "clWhite"},
    {kSystemColor + 0, "clScrollBar"},
    {kSystemColor + 1, "clBackground"},
    {kSystemColor + 2, "clActiveCaption"},
    {kSystemColor + 3, "clInactiveCaption"},
    {kSystemColor + 4, "clMenu"},
    {kSystemColor + 5, "clWindow"},
    {kSystemColor + 6, "clWindowFrame"},
    {kSystemColor + 7, "clMenuText"},
    {kSystemColor + 8, "clWindowText"},
    {kSystemColor + 9, "clCaptionText"},
    {kSystemColor + 10, "clActiveBorder"},
    {kSystemColor + 11, "clInactiveBorder"},
    {kSystemColor + 12, "clAppWorkSpace"},
    {kSystemColor + 13, "clHighlight"},
    {kSystemColor + 14, "clHighlightText"},
    {kSystemColor + 15, "clBtnFace"},
    {kSystemColor + 16, "clBtnShadow"},
    {kSystemColor + 17, "clGrayText"},
    {kSystemColor + 18, "clBtnText"},
    {kSystemColor + 19, "clInactiveCaptionText"},
    {kSystemColor + 20, "clBtnHighlight"},
    {kSystemColor + 21, "cl3DDkShadow"},
    {kSystemColor + 22, "cl3DLight"},
    {kSystemColor + 23, "clInfoText"},
    {kSystemColor + 24, "clInfoBk"},
    {0x1FFFFFFF, "clNone"},
}};

}  // namespace

std::string colorToString(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    for (const NamedColor& named : kColorNames)
        if (named.value == value) return named.name;
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", value);
    return text;
}

std::int32_t stringToColor(std::string_view text) {
    for (const NamedColor& named : kColorNames)
        if (equalsIgnoringCase(named.name, text)) return static_cast<std::int32_t>(named.value);
    if (const auto number = parseInteger(text)) return *number;
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace kavro
