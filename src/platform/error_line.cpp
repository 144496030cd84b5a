/*
 * Prints the text with its explicit length, since a string_view need not end in a null.
 */
#include "platform/error_line.h"

#include <cstdio>

#include "platform/platform_texts.h"

namespace kavro {

void writeErrorLine(std::string_view text) noexcept {
    std::fprintf(stderr, kErrorLineFormat, static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

}  // namespace kavro
