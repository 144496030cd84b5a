#pragma once

#include <cstdint>

namespace kavro {

// The byte in front of every value of a component stream, saying what follows.
enum class ValueTag : std::uint8_t {
    Null = 0,  // also the end of a list
    List = 1,  // values up to a Null
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,  // 10-byte real
    String = 6,    // 1-byte length + bytes
    Ident = 7,     // short string
    False = 8,
    True = 9,
    Binary = 10,   // 4-byte length + bytes
    Set = 11,      // short strings up to an empty one
    LString = 12,  // 4-byte length + bytes
    Nil = 13,
    Collection = 14,  // items of name/value pairs
    Single = 15,      // 4-byte real
    Currency = 16,    // 8 bytes
    Date = 17,        // 8 bytes
    WString = 18,     // 4-byte count + 2 bytes per character
};

inline constexpr std::uint8_t kLastValueTag = static_cast<std::uint8_t>(ValueTag::WString);

// "TPF0": the bytes in front of each component record of a stream.
inline constexpr std::uint8_t kStreamSignature[4] = {0x54, 0x50, 0x46, 0x30};

}  // namespace kavro
