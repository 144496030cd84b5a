#pragma once

#include <cstdint>
#include <string>

namespace kavro {

// A font as the settings store it.
struct TFont {
    enum Style : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    std::string Name;
    std::int32_t Size{0};  // points
    std::int32_t Color{0};
    std::uint8_t StyleBits{0};
};

}  // namespace kavro
