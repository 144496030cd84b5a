#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kavro::x11 {

// The keyboard as the hotkeys see it, apart from the server: which keys give
// a keysym or a letter in the layout in use, and which modifier bit a key
// sets. The hotkeys' grab rules read it; the X11 reader fills it.

using Keycode = std::uint8_t;
// X modifier bits: Shift 1, Lock 2, Control 4, Mod1 to Mod5 8 to 128.
using ModifierMask = std::uint16_t;
inline constexpr ModifierMask kShiftMask = 0x01;
inline constexpr ModifierMask kLockMask = 0x02;
inline constexpr ModifierMask kControlMask = 0x04;
inline constexpr ModifierMask kMod1Mask = 0x08;

// One layout of the keyboard (an XKB group): what its keys type.
struct KeyboardLayout {
    // Two keysyms for each keycode from KeyboardMap::firstKeycode on, the key
    // unshifted and shifted; 0 where it types nothing.
    std::vector<std::uint32_t> keysyms;
};

// The core keyboard map and modifier map as the server sends them, with the
// keyboard's layouts and the one in use.
struct KeyboardMap {
    Keycode firstKeycode{8};
    unsigned keysymsPerKeycode{0};
    // keysymsPerKeycode keysyms for each keycode from firstKeycode on.
    std::vector<std::uint32_t> keysyms;
    unsigned keycodesPerModifier{0};
    // Shift, Lock, Control, Mod1 to Mod5: keycodesPerModifier keycodes each,
    // 0 where a modifier has fewer keys.
    std::vector<Keycode> modifierKeycodes;
    // In the server's order of groups. A server without XKB gives none, and
    // the core map's first group is then the one layout.
    std::vector<KeyboardLayout> layouts;
    // The index of the layout in use, among layouts.
    unsigned activeLayout{0};

    // The keys that give the keysym unshifted or shifted in the first group;
    // when none does, the keys that give it anywhere. Another group's letters
    // would otherwise put one hotkey on two keys of a two-layout keyboard.
    // Letters follow the layout in use instead, see keycodesOfLetter.
    std::vector<Keycode> keycodesOf(std::uint32_t keysym) const;
    // The keys of a Latin letter ('A' to 'Z'), as a virtual key names it: the
    // keys that type it in the layout in use. When none does (a Russian or
    // Greek layout), its place in the first other layout that types it, and
    // failing that its place on a US keyboard. A key that types another Latin
    // letter in the layout in use never stands in for this one, so that one
    // key never carries two letters.
    std::vector<Keycode> keycodesOfLetter(char letter) const;
    // The Latin letter a key stands for in the layout in use: the one whose
    // keys keycodesOfLetter gives it among. None for a key of no letter.
    std::optional<char> letterOfKeycode(Keycode key) const;
    // What the key types unshifted in the layout in use; 0 for nothing.
    std::uint32_t keysymOfKeycode(Keycode key) const;
    // The modifier bit a key of the keysym sets, 0 when no modifier has one.
    ModifierMask modifierOf(std::uint32_t keysym) const;
};

}  // namespace kavro::x11
