/*
 * Encodes values by appending to one byte buffer and never goes back over what is written. Callers
 * therefore make the calls in stream order and end lists with WriteEnd themselves; only WriteSet
 * writes its own end.
 */
#include "settings/value_writer.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "settings/value_tag.h"

namespace kavro {

namespace {

constexpr std::size_t kMaxShortString = 255;

std::uint8_t TagByte(ValueTag tag) { return static_cast<std::uint8_t>(tag); }

}  // namespace

void ValueWriter::WriteSignature() {
    Bytes_.insert(Bytes_.end(), std::begin(kStreamSignature), std::end(kStreamSignature));
}

void ValueWriter::WriteEnd() { WriteByte(0); }

void ValueWriter::WriteStr(std::string_view text) {
    // Cut before the length byte is written, so the two agree: 300 bytes become FF and the first
    // 255.
    text = text.substr(0, std::min(text.size(), kMaxShortString));
    WriteByte(static_cast<std::uint8_t>(text.size()));
    WriteBytes(text);
}

void ValueWriter::WriteInteger(std::int32_t value) {
    // Two's complement bytes of the value, however many are written.
    const auto bits = static_cast<std::uint32_t>(value);
    // 127 fits one byte, 7F; 128 would read back as -128 there, so it takes two, 80 00.
    if (value >= -128 && value <= 127) {
        WriteByte(TagByte(ValueTag::Int8));
        WriteLittleEndian(bits, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteByte(TagByte(ValueTag::Int16));
        WriteLittleEndian(bits, 2);
    } else {
        WriteByte(TagByte(ValueTag::Int32));
        WriteLittleEndian(bits, 4);
    }
}

void ValueWriter::WriteBoolean(bool value) {
    WriteByte(TagByte(value ? ValueTag::True : ValueTag::False));
}

void ValueWriter::WriteIdent(std::string_view name) {
    WriteByte(TagByte(ValueTag::Ident));
    WriteStr(name);
}

void ValueWriter::WriteString(std::string_view text) {
    if (text.size() <= kMaxShortString) {
        WriteByte(TagByte(ValueTag::String));
        WriteStr(text);
        return;
    }
    // Checked before the tag goes out, so a throw leaves the buffer unchanged.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("text too long for a component stream");
    }
    WriteByte(TagByte(ValueTag::LString));
    WriteLittleEndian(static_cast<std::uint32_t>(text.size()), 4);
    WriteBytes(text);
}

void ValueWriter::WriteSet(std::span<const std::string_view> names, std::uint32_t members) {
    WriteByte(TagByte(ValueTag::Set));
    // Stops at 32 because shifting a 32-bit value that far is undefined. Members 5 writes names[0]
    // and names[2]; bits without a name are ignored.
    for (std::size_t ordinal = 0; ordinal < names.size() && ordinal < 32; ++ordinal) {
        if ((members >> ordinal & 1u) != 0) WriteStr(names[ordinal]);
    }
    // Empty text is a lone zero length byte, which ends the set.
    WriteStr({});
}

void ValueWriter::WriteLittleEndian(std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) WriteByte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ValueWriter::WriteBytes(std::string_view text) {
    for (char c : text) WriteByte(static_cast<std::uint8_t>(c));
}

}  // namespace kavro
