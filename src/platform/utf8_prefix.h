#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro {

// The first bytes of a UTF-8 text, at most limit of them, cut so that no
// multi-byte character is split: when a lead byte and the continuation bytes
// it announces straddle the cut, the cut moves back before that lead byte.
// Anything else is taken byte for byte, invalid sequences included, since a
// clipboard owner may hand over any bytes and they are still worth showing.
std::string utf8Prefix(std::string_view text, std::size_t limit);

// The first characters of a Latin-1 (ISO 8859-1) text written as UTF-8, at
// most limit bytes of it; each byte is one character, so none is ever split.
std::string latin1ToUtf8Prefix(std::string_view latin1, std::size_t limit);

// The Latin-1 form of a UTF-8 text, written into latin1 (which is cleared
// first, so a caller may keep one buffer); false when the text is no valid
// UTF-8 or holds a character beyond U+00FF.
bool utf8ToLatin1(std::string_view utf8, std::string& latin1);

// The first characters of a text whose owner did not say how it is encoded
// (text/plain, or TEXT answered as TEXT), written as UTF-8 at most limit
// bytes of it. It is read as UTF-8 when its bytes are well-formed UTF-8, and
// as Latin-1 otherwise, which is what X11 means by text without an encoding;
// so the bytes of a Latin-1 text are never shown as broken UTF-8. whole tells
// whether text is all of it: a character cut off where only the beginning
// ends is still UTF-8, but at the end of a whole text it is not.
std::string utf8OrLatin1Prefix(std::string_view text, std::size_t limit, bool whole);

// What utf8SequenceLength returns for a text that ends inside a character
// that is well-formed as far as it goes.
inline constexpr std::size_t kUtf8Cut = static_cast<std::size_t>(-1);

// The length of the well-formed UTF-8 character at the start of text (1 to
// 4 bytes), 0 when its first bytes are no character (an overlong form, a
// surrogate, past U+10FFFF, a stray byte), or kUtf8Cut.
std::size_t utf8SequenceLength(std::string_view text);

}  // namespace kavro
