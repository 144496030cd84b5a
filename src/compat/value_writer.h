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
    void writeSignature();
    // The 00 that ends a list, a record's properties or its children.
    void writeEnd();
    // Class, component and property names: one length byte, so at most 255
    // bytes; longer text is cut.
    void writeStr(std::string_view text);

    // In the smallest of 1, 2 or 4 bytes that holds it.
    void writeInteger(std::int32_t value);
    void writeBoolean(bool value);
    void writeIdent(std::string_view name);
    // Short strings up to 255 bytes, long strings beyond.
    void writeString(std::string_view text);
    // The names of the members in `members` (bit n for names[n]), by ordinal.
    void writeSet(std::span<const std::string_view> names, std::uint32_t members);

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t> takeBytes() { return std::move(m_bytes); }

  private:
    void writeByte(std::uint8_t value) { m_bytes.push_back(value); }
    void writeLittleEndian(std::uint32_t value, int byteCount);
    void writeBytes(std::string_view text);

    std::vector<std::uint8_t> m_bytes;
};

}  // namespace kavro
