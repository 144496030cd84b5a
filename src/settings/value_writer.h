#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro {

// Writes the values of a component stream: each is a tag byte and what the
// tag says follows. Numbers are little-endian.
class ValueWriter {
  public:
    void WriteSignature();
    // The 00 that ends a list, a record's properties or its children.
    void WriteEnd();
    // Class, component and property names: one length byte, so at most 255
    // bytes; longer text is cut.
    void WriteStr(std::string_view text);

    // In the smallest of 1, 2 or 4 bytes that holds it.
    void WriteInteger(std::int32_t value);
    void WriteBoolean(bool value);
    void WriteIdent(std::string_view name);
    // Short strings up to 255 bytes, long strings beyond.
    void WriteString(std::string_view text);
    // The names of the members in `members` (bit n for names[n]), by ordinal.
    void WriteSet(std::span<const std::string_view> names, std::uint32_t members);

    const std::vector<std::uint8_t>& Bytes() const { return Bytes_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(Bytes_); }

  private:
    void WriteByte(std::uint8_t value) { Bytes_.push_back(value); }
    void WriteLittleEndian(std::uint32_t value, int byteCount);
    void WriteBytes(std::string_view text);

    std::vector<std::uint8_t> Bytes_;
};

}  // namespace kavro
