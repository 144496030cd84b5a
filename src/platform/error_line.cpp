#include "platform/error_line.h"

#include <cstdio>

#include "platform/platform_texts.h"

namespace kavro {

void writeErrorLine(std::string_view text) noexcept {
    std::fprintf(stderr, kErrorLineFormat, static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

// The line starts with the program's name in place of a caption, and has no
// icon.
void ErrorLineMessageBox::show(const std::string&, const std::string& text, MessageIcon) {
    writeErrorLine(text);
}

}  // namespace kavro
