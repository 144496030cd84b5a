#pragma once

#include <cstdint>

#include "platform/hotkey_registrar.h"

namespace kavro {

// A shortcut word: the virtual-key code in bits 0-12 and Shift, Ctrl and Alt
// in the three bits above it. The settings file keeps the word itself in its
// hotkey holders, so these bits are part of the stored bytes and never move.
class ShortCut {
  public:
    // The largest virtual-key code a word has room for.
    static constexpr unsigned kMaxKey = 0x1FFF;

    constexpr ShortCut() = default;
    // Every 16-bit word is a shortcut, as stored or as typed into a table of
    // cases, so a word converts without ceremony.
    constexpr ShortCut(std::uint16_t word) : m_word(word) {}
    // `modifiers` holds HotKeyModifier flags; a key beyond kMaxKey loses its
    // upper bits, as it would in the stored word.
    static constexpr ShortCut of(unsigned modifiers, unsigned key) {
        unsigned word = key & kMaxKey;
        if (modifiers & HotKeyShift) word |= kShiftBit;
        if (modifiers & HotKeyControl) word |= kControlBit;
        if (modifiers & HotKeyAlt) word |= kAltBit;
        return ShortCut(static_cast<std::uint16_t>(word));
    }

    constexpr std::uint16_t word() const { return m_word; }
    constexpr unsigned key() const { return m_word & kMaxKey; }
    // The modifiers as HotKeyModifier flags, the form a registrar takes.
    constexpr unsigned modifiers() const {
        unsigned flags = 0;
        if (m_word & kShiftBit) flags |= HotKeyShift;
        if (m_word & kControlBit) flags |= HotKeyControl;
        if (m_word & kAltBit) flags |= HotKeyAlt;
        return flags;
    }

    constexpr bool operator==(const ShortCut&) const = default;

  private:
    static constexpr unsigned kShiftBit = 0x2000;
    static constexpr unsigned kControlBit = 0x4000;
    static constexpr unsigned kAltBit = 0x8000;

    std::uint16_t m_word{0};
};

}  // namespace kavro
