#pragma once

#include <string>

#include "clipboard/clipboard_texts.h"

namespace kavro {

// The two words the program places on the clipboard, as bytes (UTF-8 here).
struct ClipboardWords {
    std::string mainWord{kDefaultMainWord};
    std::string subWord;
};

}  // namespace kavro
