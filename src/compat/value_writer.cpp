#include "compat/value_writer.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "compat/value_tag.h"

namespace kavro {

namespace {

constexpr std::size_t kMaxShortString = 255;

std::uint8_t tagByte(ValueTag tag) { return static_cast<std::uint8_t>(tag); }

}  // namespace

void ValueWriter::writeSignature() {
    m_bytes.insert(m_bytes.end(), std::begin(kStreamSignature), std::end(kStreamSignature));
}

void ValueWriter::writeEnd() { writeByte(0); }

void ValueWriter::writeStr(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kMaxShortString));
    writeByte(static_cast<std::uint8_t>(text.size()));
    writeBytes(text);
}

void ValueWriter::writeInteger(std::int32_t value) {
    // Two's complement bytes of the value, however many are written.
    const auto bits = static_cast<std::uint32_t>(value);
    if (value >= -128 && value <= 127) {
        writeByte(tagByte(ValueTag::Int8));
        writeLittleEndian(bits, 1);
    } else if (value >= -32768 && value <= 32767) {
        writeByte(tagByte(ValueTag::Int16));
        writeLittleEndian(bits, 2);
    } else {
        writeByte(tagByte(ValueTag::Int32));
        writeLittleEndian(bits, 4);
    }
}

void ValueWriter::writeBoolean(bool value) {
    writeByte(tagByte(value ? ValueTag::True : ValueTag::False));
}

void ValueWriter::writeIdent(std::string_view name) {
    writeByte(tagByte(ValueTag::Ident));
    writeStr(name);
}

void ValueWriter::writeString(std::string_view text) {
    if (text.size() <= kMaxShortString) {
        writeByte(tagByte(ValueTag::String));
        writeStr(text);
        return;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("text too long for a component stream");
    }
    writeByte(tagByte(ValueTag::LString));
    writeLittleEndian(static_cast<std::uint32_t>(text.size()), 4);
    writeBytes(text);
}

void ValueWriter::writeSet(std::span<const std::string_view> names, std::uint32_t members) {
    writeByte(tagByte(ValueTag::Set));
    for (std::size_t ordinal = 0; ordinal < names.size() && ordinal < 32; ++ordinal) {
        if ((members >> ordinal & 1u) != 0) writeStr(names[ordinal]);
    }
    writeStr({});
}

void ValueWriter::writeLittleEndian(std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) writeByte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ValueWriter::writeBytes(std::string_view text) {
    for (char c : text) writeByte(static_cast<std::uint8_t>(c));
}

}  // namespace kavro
