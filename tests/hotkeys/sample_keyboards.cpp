/*
 * Builds keyboard maps in memory for the hotkey tests, with no X server asked. makeMap lays a key
 * table and a modifier table out as flat arrays; usMap and frenchMap stop there, while layoutMap
 * adds a keysym table for each layout. The letter functions all start from the keys of usLetters
 * and then overwrite entries, so key numbers stay the same across layouts.
 */
#include "sample_keyboards.h"

#include <algorithm>
#include <cstddef>

namespace kavro::x11 {

namespace {

// The key of a letter on a US keyboard.
Keycode usPlace(char letter) {
    // Built on the first call. Only small letters are listed, and at() throws for anything else.
    static const std::map<char, Keycode> places = {
        {'q', 24}, {'w', 25}, {'e', 26}, {'r', 27}, {'t', 28}, {'y', 29}, {'u', 30},
        {'i', 31}, {'o', 32}, {'p', 33}, {'a', 38}, {'s', 39}, {'d', 40}, {'f', 41},
        {'g', 42}, {'h', 43}, {'j', 44}, {'k', 45}, {'l', 46}, {'z', 52}, {'x', 53},
        {'c', 54}, {'v', 55}, {'b', 56}, {'n', 57}, {'m', 58}};
    return places.at(letter);
}

constexpr std::uint32_t kCcedilla = 0xE7;

}  // namespace

// Key k owns the four slots from 4 * (k - 8), so key 38 starts at slot 120. Keys must be 8 or
// above with at most four keysyms each, or the copy leaves its row.
KeyboardMap makeMap(const Keys& keys, const Modifiers& modifiers) {
    KeyboardMap map;
    map.firstKeycode = 8;
    map.keysymsPerKeycode = 4;
    map.keysyms.assign(4 * (256 - 8), 0);
    for (const auto& [key, keysyms] : keys) {
        std::copy(keysyms.begin(), keysyms.end(), map.keysyms.begin() + 4 * (key - 8));
    }
    // Two slots for each of eight modifiers; a third key would spill into the next modifier's
    // slots.
    map.keycodesPerModifier = 2;
    map.modifierKeycodes.assign(16, 0);
    for (std::size_t modifier = 0; modifier < modifiers.size(); ++modifier) {
        std::copy(modifiers[modifier].begin(), modifiers[modifier].end(),
                  map.modifierKeycodes.begin() + static_cast<std::ptrdiff_t>(2 * modifier));
    }
    return map;
}

const Keys kUsKeys = {
    {24, {'q', 'Q'}},
    {29, {'y', 'Y', 'z', 'Z'}},  // a second group with Y and Z swapped
    {34, {'[', '{', kUdiaeresis, 0x00DC}},
    {37, {kControlL}},
    {38, {'a', 'A'}},
    {20, {'-', '_'}},
    {50, {kShiftL}},
    {52, {'z', 'Z', 'y', 'Y'}},
    {64, {kAltL}},
    {66, {kCapsLock}},
    {71, {kF5Keysym}},
    {72, {kF6Keysym}},
    {77, {kNumLock}},
    {78, {kScrollLock}},
    {79, {kKpHome, kKp7}},
    {82, {kKpSubtract, '-'}},  // a keypad that gives '-' shifted too
};
// Position gives the mask bit: key 77 at index 5 is 1 << 5 = 0x20, kMod3.
const Modifiers kUsModifiers = {{50}, {66}, {37}, {64}, {}, {77}, {}, {78}};

KeyboardMap usMap() { return makeMap(kUsKeys, kUsModifiers); }

KeyboardMap frenchMap() {
    Keys keys = kUsKeys;
    keys[24] = {'a', 'A'};
    keys[38] = {'q', 'Q'};
    return makeMap(keys, kUsModifiers);
}

LayoutLetters usLetters() {
    LayoutLetters letters;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        letters[usPlace(letter)] = static_cast<std::uint32_t>(letter);
    }
    letters[47] = ';';
    return letters;
}

LayoutLetters russianLetters() {
    // Any Cyrillic letters do, so long as they are not Latin ones.
    LayoutLetters letters;
    // Gives 0x6C0 to 0x6DF, well above 'z'; key 24 becomes 0x6D8.
    for (const auto& [key, letter] : usLetters()) letters[key] = 0x6C0u + key % 32u;
    letters[38] = kCyrillicEf;
    letters[47] = kCyrillicZhe;
    return letters;
}

LayoutLetters frenchLetters() {
    LayoutLetters letters = usLetters();
    letters[24] = 'a';
    letters[38] = 'q';
    letters[25] = 'z';
    letters[52] = 'w';
    letters[47] = 'm';
    // M has moved to key 47, so its US key must stop typing it.
    letters[58] = ',';
    return letters;
}

LayoutLetters withoutQwx() {
    LayoutLetters letters = usLetters();
    letters[24] = 'f';
    // F now sits on key 24; left here too, it would have two keys.
    letters[41] = 0;
    letters[25] = 0;
    letters[53] = kCcedilla;
    return letters;
}

KeyboardMap layoutMap(const std::vector<LayoutLetters>& layouts, unsigned active) {
    Keys keys = kUsKeys;
    // Needs at least one layout. The whole entry is replaced, so capitals and the second group go
    // from these keys.
    for (const auto& [key, keysym] : layouts.front()) keys[key] = {keysym};
    KeyboardMap map = makeMap(keys, kUsModifiers);
    for (const LayoutLetters& letters : layouts) {
        KeyboardLayout layout;
        layout.keysyms.assign(2 * (256 - 8), 0);
        for (const auto& [key, keysyms] : kUsKeys) {
            for (std::size_t level = 0; level < 2 && level < keysyms.size(); ++level) {
                layout.keysyms[2 * (key - 8) + level] = keysyms[level];
            }
        }
        // Runs after the US keys are copied, so that the layout's own letters win.
        for (const auto& [key, keysym] : letters) {
            const bool latin = keysym >= 'a' && keysym <= 'z';
            layout.keysyms[2 * (key - 8)] = keysym;
            // 'q' (0x71) gets 'Q' (0x51); for other keysyms the zero also clears a US capital
            // copied above.
            layout.keysyms[2 * (key - 8) + 1] = latin ? keysym - ('a' - 'A') : 0;
        }
        map.layouts.push_back(layout);
    }
    map.activeLayout = active;
    return map;
}

}  // namespace kavro::x11
