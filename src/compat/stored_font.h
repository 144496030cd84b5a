#pragma once

#include <cstdint>
#include <string>

namespace kavro {

// A font as the settings store it.
struct StoredFont {
    enum Style : std::uint8_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    std::string name;
    std::int32_t size{0};  // points
    std::int32_t color{0};
    std::uint8_t styleBits{0};
};

}  // namespace kavro
