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

}  // namespace kavro
