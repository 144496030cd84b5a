#include "platform/utf8_prefix.h"

namespace kavro {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// How many bytes a sequence starting with this byte has by its bit pattern,
// or 0 when the byte cannot start a multi-byte sequence.
std::size_t sequenceLength(unsigned char byte) {
    if ((byte & 0xE0u) == 0xC0u) return 2;
    if ((byte & 0xF0u) == 0xE0u) return 3;
    if ((byte & 0xF8u) == 0xF0u) return 4;
    return 0;
}

}  // namespace

std::string utf8Prefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // A character is at most 4 bytes, so its lead byte is at most 3 bytes
    // before the last one kept.
    std::size_t lead = limit;
    while (lead > 0 && limit - lead < 3 &&
           isContinuation(static_cast<unsigned char>(text[lead - 1]))) {
        --lead;
    }
    if (lead == 0) return std::string(text.substr(0, limit));
    --lead;
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[lead]));
    const std::size_t end = lead + length;
    if (length == 0 || end <= limit || end > text.size()) return std::string(text.substr(0, limit));
    for (std::size_t i = limit; i < end; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            return std::string(text.substr(0, limit));
        }
    }
    return std::string(text.substr(0, lead));
}

std::string latin1ToUtf8Prefix(std::string_view latin1, std::size_t limit) {
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80u) {
            if (utf8.size() + 1 > limit) break;
            utf8.push_back(c);
        } else {
            if (utf8.size() + 2 > limit) break;
            utf8.push_back(static_cast<char>(0xC0u | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80u | (byte & 0x3Fu)));
        }
    }
    return utf8;
}

}  // namespace kavro
