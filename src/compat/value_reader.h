#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "compat/value_tag.h"

namespace kavro {

// A component stream that cannot be read: malformed, cut short, or naming
// something its reader does not know.
class StreamReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the values of a component stream from bytes nobody vouches for:
// every read is checked against the bytes that are left, and a length is
// checked before anything is made of that size.
class ValueReader {
  public:
    explicit ValueReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t position() const { return m_position; }

    std::uint8_t peekByte() const;
    std::uint8_t readByte();
    void readSignature();
    std::string readStr();

    // A tag the stream format knows, not yet its payload.
    ValueTag readTag();
    // The payload of an Int8, Int16 or Int32 value.
    std::int32_t readIntegerPayload(ValueTag tag);
    // The payload of a String or LString value.
    std::string readStringPayload(ValueTag tag);

    // Throws StreamReadError saying what is wrong and where.
    [[noreturn]] void fail(const std::string& what) const;

  private:
    std::span<const std::uint8_t> take(std::size_t count);
    std::uint32_t readLittleEndian(std::size_t byteCount);
    std::string readText(std::size_t length);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position{0};
};

}  // namespace kavro
