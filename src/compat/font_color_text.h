#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavro {

// A stored text that should have been a number and is not.
class ConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Colours are stored by name where the colour table has one ("clRed",
// "clBtnFace"), otherwise as "$" and eight hexadecimal digits.
std::string colorToString(std::int32_t color);
// A colour name (any letter case) or an integer text; anything else throws
// ConvertError.
std::int32_t stringToColor(std::string_view text);

}  // namespace kavro
