#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavro {

// Bytes as lines of hexadecimal digits, 32 bytes (64 digits) a line, the
// last line shorter. This is how the INI file holds a byte stream.
std::vector<std::string> encodeHexLines(const std::vector<std::uint8_t>& bytes);

// The reverse, forgiving as the stored form has always been read: each pair
// of characters is one byte, a pair that is not hexadecimal gives 0, and an
// odd character at the end of a line is a byte of its own. Line boundaries
// carry no meaning.
std::vector<std::uint8_t> decodeHexLines(const std::vector<std::string>& lines);

}  // namespace kavro
