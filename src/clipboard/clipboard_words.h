#pragma once

#include <string>

namespace kavro {

// The two words the program places on the clipboard, as bytes (UTF-8 here).
struct ClipboardWords {
    std::string mainWord{"Kavro"};
    std::string subWord;
};

}  // namespace kavro
