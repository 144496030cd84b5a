#pragma once

#include <string>
#include <string_view>

namespace kavro {

// Names of settings, sections and keys are compared the way the stores have
// always compared them: letters without regard to case (ASCII), all other
// bytes as they are, as no locale decides what the case of the other bytes
// of a UTF-8 name is.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
std::string upperCase(std::string_view text);

// One byte as these comparisons see it, for hashing names alike: an ASCII
// letter in upper case, any other byte as it is.
constexpr char foldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace kavro
