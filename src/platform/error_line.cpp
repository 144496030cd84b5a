#include "platform/error_line.h"

#include <cstdio>

#include "platform/platform_texts.h"

namespace kavro {

void writeErrorLine(const std::string& text) {
    std::fprintf(stderr, kErrorLineFormat, text.c_str());
    std::fflush(stderr);
}

}  // namespace kavro
