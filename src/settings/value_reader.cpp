/*
 * Decodes a component stream by moving one position forward through a span of bytes. Every
 * consuming read ends in Take, which alone advances Position_, so a read gets all its bytes or
 * throws with the position unmoved. Callers read a tag first, then pass it to the payload method
 * for that kind of value.
 */
#include "settings/value_reader.h"

#include <algorithm>

namespace kavro {

std::uint8_t ValueReader::PeekByte() const {
    if (Position_ >= Bytes_.size()) Fail("the stream ends early");
    return Bytes_[Position_];
}

std::uint8_t ValueReader::ReadByte() { return Take(1)[0]; }

void ValueReader::ReadSignature() {
    // Take has already moved past the signature when a mismatch is reported, so the error names
    // the byte after it.
    const std::span<const std::uint8_t> signature = Take(sizeof kStreamSignature);
    if (!std::equal(signature.begin(), signature.end(), std::begin(kStreamSignature))) {
        Fail("invalid stream format: no TPF0 signature");
    }
}

std::string ValueReader::ReadStr() { return ReadText(ReadByte()); }

ValueTag ValueReader::ReadTag() {
    const std::uint8_t tag = ReadByte();
    if (tag > kLastValueTag) Fail("unknown value tag " + std::to_string(tag));
    return static_cast<ValueTag>(tag);
}

std::int32_t ValueReader::ReadIntegerPayload(ValueTag tag) {
    switch (tag) {
        case ValueTag::Int8:
            // Narrowing to the signed type restores the sign: byte FF reads as 255 and becomes -1.
            return static_cast<std::int8_t>(ReadLittleEndian(1));
        case ValueTag::Int16:
            return static_cast<std::int16_t>(ReadLittleEndian(2));
        case ValueTag::Int32:
            return static_cast<std::int32_t>(ReadLittleEndian(4));
        default:
            Fail("not an integer value");
    }
}

std::string ValueReader::ReadStringPayload(ValueTag tag) {
    switch (tag) {
        case ValueTag::String:
            return ReadText(ReadByte());
        case ValueTag::LString:
            return ReadText(ReadLittleEndian(4));
        default:
            Fail("not a string value");
    }
}

void ValueReader::Fail(const std::string& what) const {
    throw EReadError("component stream, byte " + std::to_string(Position_) + ": " + what);
}

std::span<const std::uint8_t> ValueReader::Take(std::size_t count) {
    // Position_ never passes the size, so this subtraction cannot wrap, whereas Position_ + count
    // could.
    if (count > Bytes_.size() - Position_) {
        Fail(Position_ == Bytes_.size()
                 ? "the stream ends early"
                 : "the stream ends early: " + std::to_string(count) + " bytes wanted, " +
                       std::to_string(Bytes_.size() - Position_) + " left");
    }
    const std::span<const std::uint8_t> taken = Bytes_.subspan(Position_, count);
    Position_ += count;
    return taken;
}

std::uint32_t ValueReader::ReadLittleEndian(std::size_t byteCount) {
    const std::span<const std::uint8_t> bytes = Take(byteCount);
    std::uint32_t value = 0;
    // Starts at the last, most significant byte: 34 12 gives 0x12, then 0x1234.
    for (std::size_t i = byteCount; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

std::string ValueReader::ReadText(std::size_t length) {
    // Take checks the length against what is left before the string is made.
    const std::span<const std::uint8_t> bytes = Take(length);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace kavro
