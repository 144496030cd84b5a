#pragma once

#include <cstdint>
#include <initializer_list>

namespace kavro {

// A set of members of a small enumeration (at most 32 members), kept as one
// bit per ordinal: the form in which the component streams think of sets.
template <typename E>
class EnumSet {
  public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> members) {
        for (E member : members) Include(member);
    }

    static constexpr EnumSet FromBits(std::uint32_t bits) {
        EnumSet set;
        set.Bits_ = bits;
        return set;
    }
    constexpr std::uint32_t Bits() const { return Bits_; }

    constexpr bool Contains(E member) const { return (Bits_ & Bit(member)) != 0; }
    constexpr void Include(E member) { Bits_ |= Bit(member); }
    constexpr void Exclude(E member) { Bits_ &= ~Bit(member); }

    constexpr bool operator==(const EnumSet&) const = default;

  private:
    static constexpr std::uint32_t Bit(E member) {
        return std::uint32_t{1} << static_cast<unsigned>(member);
    }

    std::uint32_t Bits_{0};
};

}  // namespace kavro
