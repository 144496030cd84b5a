#pragma once

#include <string>
#include <string_view>

namespace kavro {

// Names of settings, sections and keys are compared the way the stores have
// always compared them: letters without regard to case (ASCII), all other
// bytes as they are.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
std::string upperCase(std::string_view text);

}  // namespace kavro
