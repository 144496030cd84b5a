#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "settings/value_tag.h"

namespace kavro {

// A component stream that cannot be read: malformed, cut short, or naming
// something its reader does not know.
class EReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the values of a component stream from bytes nobody vouches for:
// every read is checked against the bytes that are left, and a length is
// checked before anything is made of that size.
class ValueReader {
  public:
    explicit ValueReader(std::span<const std::uint8_t> bytes) : Bytes_(bytes) {}

    std::size_t Position() const { return Position_; }

    std::uint8_t PeekByte() const;
    std::uint8_t ReadByte();
    void ReadSignature();
    std::string ReadStr();

    // A tag the stream format knows, not yet its payload.
    ValueTag ReadTag();
    // The payload of an Int8, Int16 or Int32 value.
    std::int32_t ReadIntegerPayload(ValueTag tag);
    // The payload of a String or LString value.
    std::string ReadStringPayload(ValueTag tag);

    // Throws EReadError saying what is wrong and where.
    [[noreturn]] void Fail(const std::string& what) const;

  private:
    std::span<const std::uint8_t> Take(std::size_t count);
    std::uint32_t ReadLittleEndian(std::size_t byteCount);
    std::string ReadText(std::size_t length);

    std::span<const std::uint8_t> Bytes_;
    std::size_t Position_{0};
};

}  // namespace kavro
