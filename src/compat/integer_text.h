#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kavro {

// 0 to 15 for an ASCII hexadecimal digit of either case, -1 for any other character.
int hexDigitValue(char c);

// A stored text as one whole integer: after leading spaces, an optional sign
// and decimal digits within the signed 32-bit range, or a hexadecimal prefix
// ("$", "x", "X", "0x", "0X") and hexadecimal digits that fit in 32 bits,
// taken as a bit pattern ("$FFFFFFFF" is -1). Anything else is no integer.
std::optional<std::int32_t> parseInteger(std::string_view text);

inline std::int32_t integerOr(std::string_view text, std::int32_t fallback) {
    return parseInteger(text).value_or(fallback);
}

}  // namespace kavro
