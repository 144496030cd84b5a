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

std::size_t utf8SequenceLength(std::string_view text) {
    if (text.empty()) return kUtf8Cut;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80u) return 1;
    // The range the second byte must lie in narrows for some lead bytes, so
    // that every character has one form only.
    unsigned char low = 0x80u;
    unsigned char high = 0xBFu;
    std::size_t length = 0;
    if (lead >= 0xC2u && lead <= 0xDFu) {
        length = 2;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        length = 3;
        if (lead == 0xE0u) low = 0xA0u;
        if (lead == 0xEDu) high = 0x9Fu;  // no surrogates
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4;
        if (lead == 0xF0u) low = 0x90u;
        if (lead == 0xF4u) high = 0x8Fu;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) return kUtf8Cut;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (i == 1 ? low : 0x80u) || byte > (i == 1 ? high : 0xBFu)) return 0;
    }
    return length;
}

std::string utf8OrLatin1Prefix(std::string_view text, std::size_t limit, bool whole) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text.substr(at));
        // A beginning keeps its cut character out, so that no stray lead
        // byte is shown.
        if (length == kUtf8Cut && !whole) return utf8Prefix(text.substr(0, at), limit);
        if (length == 0 || length == kUtf8Cut) return latin1ToUtf8Prefix(text, limit);
        at += length;
    }
    return utf8Prefix(text, limit);
}

bool utf8ToLatin1(std::string_view utf8, std::string& latin1) {
    latin1.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            latin1.push_back(static_cast<char>(byte));
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            latin1.push_back(static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F)));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace kavro
