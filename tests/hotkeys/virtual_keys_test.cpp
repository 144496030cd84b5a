/*
 * Checks the conversion between Windows virtual-key codes and X keysyms, and the text that names a
 * hotkey. One table drives both directions and the bare key names, so each row is a round trip.
 * Separate tests take the inputs that cannot be such rows: capitals, which convert one way only,
 * and values with no counterpart. A second table covers names with modifiers and names of unknown
 * keys.
 */
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "platform/hotkey_registrar.h"

namespace kavro {
namespace {

// A row must hold in both directions, so a keysym belongs here only if its virtual key converts
// back to that same keysym.
struct KeyCase {
    unsigned virtualKey;
    std::uint32_t keysym;
    const char* name;
};

// GoogleTest finds this through the namespace of KeyCase, and a failed row is then shown by its
// key name.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class VirtualKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTest, ConvertsBothWaysAndHasAName) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keysymOfVirtualKey(c.virtualKey), c.keysym);
    EXPECT_EQ(virtualKeyOfKeysym(c.keysym), c.virtualKey);
    EXPECT_EQ(hotKeyName(0, c.virtualKey), c.name);
}

// Every single key, and both ends of each run of keys.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualKeyTest,
    testing::Values(
        KeyCase{0x08, 0xFF08, "Backspace"}, KeyCase{0x09, 0xFF09, "Tab"},
        KeyCase{0x0D, 0xFF0D, "Enter"}, KeyCase{0x13, 0xFF13, "Pause"},
        KeyCase{0x1B, 0xFF1B, "Esc"}, KeyCase{0x2C, 0xFF61, "Print"}, KeyCase{0x5D, 0xFF67, "Menu"},
        KeyCase{0x91, 0xFF14, "Scroll Lock"}, KeyCase{0x20, 0x0020, "Space"},
        KeyCase{0x21, 0xFF55, "PgUp"}, KeyCase{0x22, 0xFF56, "PgDn"}, KeyCase{0x23, 0xFF57, "End"},
        KeyCase{0x24, 0xFF50, "Home"}, KeyCase{0x25, 0xFF51, "Left"}, KeyCase{0x26, 0xFF52, "Up"},
        KeyCase{0x27, 0xFF53, "Right"}, KeyCase{0x28, 0xFF54, "Down"}, KeyCase{0x2D, 0xFF63, "Ins"},
        KeyCase{0x2E, 0xFFFF, "Del"}, KeyCase{0x30, 0x0030, "0"}, KeyCase{0x39, 0x0039, "9"},
        KeyCase{0x41, 0x0061, "A"}, KeyCase{0x4B, 0x006B, "K"}, KeyCase{0x5A, 0x007A, "Z"},
        KeyCase{0x60, 0xFFB0, "Num 0"}, KeyCase{0x69, 0xFFB9, "Num 9"},
        KeyCase{0x6A, 0xFFAA, "Num *"}, KeyCase{0x6B, 0xFFAB, "Num +"},
        KeyCase{0x6C, 0xFFAC, "Num Separator"}, KeyCase{0x6D, 0xFFAD, "Num -"},
        KeyCase{0x6E, 0xFFAE, "Num ."}, KeyCase{0x6F, 0xFFAF, "Num /"}, KeyCase{0x70, 0xFFBE, "F1"},
        KeyCase{0x74, 0xFFC2, "F5"}, KeyCase{0x87, 0xFFD5, "F24"}, KeyCase{0xBA, 0x003B, ";"},
        KeyCase{0xBB, 0x003D, "="}, KeyCase{0xBC, 0x002C, ","}, KeyCase{0xBD, 0x002D, "-"},
        KeyCase{0xBE, 0x002E, "."}, KeyCase{0xBF, 0x002F, "/"}, KeyCase{0xC0, 0x0060, "`"},
        KeyCase{0xDB, 0x005B, "["}, KeyCase{0xDC, 0x005C, "\\"}, KeyCase{0xDD, 0x005D, "]"},
        KeyCase{0xDE, 0x0027, "'"}));

// These cannot be table rows: 'A' gives 0x41, but 0x41 gives back 'a' (0x61).
TEST(VirtualKey, ACapitalLetterNamesTheKeyOfItsSmallLetter) {
    EXPECT_EQ(virtualKeyOfKeysym('A'), 0x41u);
    EXPECT_EQ(virtualKeyOfKeysym('Z'), 0x5Au);
}

// Several values sit right beside a run in the table, to catch a range that is one too wide: 0x2F
// is just below "0", 0x5B just past "Z" and 0x88 just past F24. KP_Home is refused although Home
// (0xFF50) converts, since the keypad key has a keysym of its own.
TEST(VirtualKey, KeysOutsideTheTableHaveNoCounterpart) {
    for (const unsigned virtualKey : {0x00u, 0x07u, 0x10u, 0x2Fu, 0x5Bu, 0x88u, 0xDFu, 0x1FFFu}) {
        EXPECT_EQ(keysymOfVirtualKey(virtualKey), std::nullopt) << virtualKey;
    }
    // Control_L, Num_Lock, KP_Home, KP_Enter, exclam, NoSymbol.
    for (const std::uint32_t keysym : {0xFFE3u, 0xFF7Fu, 0xFF95u, 0xFF8Du, 0x21u, 0x00u}) {
        EXPECT_EQ(virtualKeyOfKeysym(keysym), std::nullopt) << keysym;
    }
}

struct NameCase {
    unsigned modifiers;
    unsigned virtualKey;
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class HotKeyNameTest : public testing::TestWithParam<NameCase> {};

// The modifiers arrive as bits, which carry no order, so the expected text is what fixes it:
// Shift, then Ctrl, then Alt.
TEST_P(HotKeyNameTest, WritesTheModifiersBeforeTheKey) {
    EXPECT_EQ(hotKeyName(GetParam().modifiers, GetParam().virtualKey), GetParam().name);
}

// A key outside the conversion table still gets a name, its code in hexadecimal with at least two
// digits: 0 reads "key 0x00", and modifiers go before it as usual.
INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyNameTest,
    testing::Values(NameCase{HotKeyControl, 0x74, "Ctrl+F5"}, NameCase{HotKeyAlt, 0x41, "Alt+A"},
                    NameCase{HotKeyShift | HotKeyControl | HotKeyAlt, 0x6A, "Shift+Ctrl+Alt+Num *"},
                    NameCase{HotKeyControl, 0x5B, "Ctrl+key 0x5B"}, NameCase{0, 0x00, "key 0x00"}));

}  // namespace
}  // namespace kavro
