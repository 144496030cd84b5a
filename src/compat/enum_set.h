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
        for (E member : members) include(member);
    }

    static constexpr EnumSet fromBits(std::uint32_t bits) {
        EnumSet set;
        set.m_bits = bits;
        return set;
    }
    constexpr std::uint32_t bits() const { return m_bits; }

    constexpr bool contains(E member) const { return (m_bits & bit(member)) != 0; }
    constexpr void include(E member) { m_bits |= bit(member); }
    constexpr void exclude(E member) { m_bits &= ~bit(member); }

    constexpr bool operator==(const EnumSet&) const = default;

  private:
    static constexpr std::uint32_t bit(E member) {
        return std::uint32_t{1} << static_cast<unsigned>(member);
    }

    std::uint32_t m_bits{0};
};

}  // namespace kavro
