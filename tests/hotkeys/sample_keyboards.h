#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/x11/keyboard_map.h"

// Keyboards for the tests of the keyboard map and of the grab rules: a US
// keyboard with its modifier map, and the letters of a few layouts on it.
namespace kavro::x11 {

constexpr std::uint32_t kF5Keysym = 0xFFC2;
constexpr std::uint32_t kF6Keysym = 0xFFC3;
constexpr std::uint32_t kNumLock = 0xFF7F;
constexpr std::uint32_t kScrollLock = 0xFF14;
constexpr std::uint32_t kCapsLock = 0xFFE5;
constexpr std::uint32_t kShiftL = 0xFFE1;
constexpr std::uint32_t kControlL = 0xFFE3;
constexpr std::uint32_t kAltL = 0xFFE9;
constexpr std::uint32_t kKpHome = 0xFF95;
constexpr std::uint32_t kKp7 = 0xFFB7;
constexpr std::uint32_t kKpSubtract = 0xFFAD;
constexpr std::uint32_t kUdiaeresis = 0x00FC;

constexpr ModifierMask kMod2 = 0x10;
constexpr ModifierMask kMod3 = 0x20;
constexpr ModifierMask kMod4 = 0x40;
constexpr ModifierMask kMod5 = 0x80;

using Keys = std::map<Keycode, std::vector<std::uint32_t>>;
// The keys of Shift, Lock, Control and Mod1 to Mod5, in that order.
using Modifiers = std::vector<std::vector<Keycode>>;

KeyboardMap makeMap(const Keys& keys, const Modifiers& modifiers);

// A US keyboard, with Num Lock on Mod3 and Scroll Lock on Mod5 rather than
// the usual Mod2 and none.
extern const Keys kUsKeys;
extern const Modifiers kUsModifiers;

KeyboardMap usMap();
// The same with the French letters: A and Q change places.
KeyboardMap frenchMap();

// The letter keys of a few layouts, each by what it types on the keys of a
// US keyboard's letters and ';' (key 47). Russian has no Latin letter; French
// swaps A with Q and Z with W and puts M at ';'; the last is a Latin layout
// without Q, W or X that types F on Q's key and ç on X's, as Turkish F does.
using LayoutLetters = std::map<Keycode, std::uint32_t>;

constexpr std::uint32_t kCyrillicEf = 0x6C6;   // at A's place
constexpr std::uint32_t kCyrillicZhe = 0x6D6;  // at ';'

LayoutLetters usLetters();
LayoutLetters russianLetters();
LayoutLetters frenchLetters();
LayoutLetters withoutQwx();

// A map of the layouts in group order, on the US keys of the other fixtures;
// the core map's first group is the first layout, as the server makes it.
KeyboardMap layoutMap(const std::vector<LayoutLetters>& layouts, unsigned active);

}  // namespace kavro::x11
