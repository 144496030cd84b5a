#include "compat/value_reader.h"

#include <algorithm>

namespace kavro {

std::uint8_t ValueReader::peekByte() const {
    if (m_position >= m_bytes.size()) fail("the stream ends early");
    return m_bytes[m_position];
}

std::uint8_t ValueReader::readByte() { return take(1)[0]; }

void ValueReader::readSignature() {
    const std::span<const std::uint8_t> signature = take(sizeof kStreamSignature);
    if (!std::equal(signature.begin(), signature.end(), std::begin(kStreamSignature))) {
        fail("invalid stream format: no TPF0 signature");
    }
}

std::string ValueReader::readStr() { return readText(readByte()); }

ValueTag ValueReader::readTag() {
    const std::uint8_t tag = readByte();
    if (tag > kLastValueTag) fail("unknown value tag " + std::to_string(tag));
    return static_cast<ValueTag>(tag);
}

std::int32_t ValueReader::readIntegerPayload(ValueTag tag) {
    switch (tag) {
        case ValueTag::Int8:
            return static_cast<std::int8_t>(readLittleEndian(1));
        case ValueTag::Int16:
            return static_cast<std::int16_t>(readLittleEndian(2));
        case ValueTag::Int32:
            return static_cast<std::int32_t>(readLittleEndian(4));
        default:
            fail("not an integer value");
    }
}

std::string ValueReader::readStringPayload(ValueTag tag) {
    switch (tag) {
        case ValueTag::String:
            return readText(readByte());
        case ValueTag::LString:
            return readText(readLittleEndian(4));
        default:
            fail("not a string value");
    }
}

void ValueReader::fail(const std::string& what) const {
    throw StreamReadError("component stream, byte " + std::to_string(m_position) + ": " + what);
}

std::span<const std::uint8_t> ValueReader::take(std::size_t count) {
    if (count > m_bytes.size() - m_position) {
        fail(m_position == m_bytes.size()
                 ? "the stream ends early"
                 : "the stream ends early: " + std::to_string(count) + " bytes wanted, " +
                       std::to_string(m_bytes.size() - m_position) + " left");
    }
    const std::span<const std::uint8_t> taken = m_bytes.subspan(m_position, count);
    m_position += count;
    return taken;
}

std::uint32_t ValueReader::readLittleEndian(std::size_t byteCount) {
    const std::span<const std::uint8_t> bytes = take(byteCount);
    std::uint32_t value = 0;
    for (std::size_t i = byteCount; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

std::string ValueReader::readText(std::size_t length) {
    // Take checks the length against what is left before the string is made.
    const std::span<const std::uint8_t> bytes = take(length);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace kavro
