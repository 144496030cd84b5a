#pragma once

#include <QColor>
#include <cstdint>

namespace kavro {

// Colours are kept the desktop-neutral way the settings and the window
// description give them: 0x00BBGGRR, red in the low byte.
constexpr QColor bgrColor(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

}  // namespace kavro
