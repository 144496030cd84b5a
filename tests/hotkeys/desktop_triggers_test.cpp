/*
 * Checks the text that a modifier set and virtual key become for the desktop, in two spellings:
 * portalTrigger joins the parts with plus signs, gnomeBinding puts the modifiers in angle
 * brackets. Both tables use one case type, run one comparison for each row, and include keys for
 * which no text at all is expected.
 */
#include "platform/desktop_triggers.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/hotkey_registrar.h"

namespace kavro {
namespace {

struct TriggerCase {
    unsigned modifiers;
    unsigned virtualKey;
    // The whole expected text, compared exactly, so the order of the modifiers counts too: Shift,
    // then Ctrl, then Alt. An empty optional means that the function must return no trigger, which
    // differs from returning an empty string.
    std::optional<std::string> trigger;
};

// GoogleTest calls this to describe a failing case. std::hex stays set on the stream, so the
// modifiers are printed in hex as well as the key.
void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << "key 0x" << std::hex << c.virtualKey << " modifiers " << c.modifiers;
}

class PortalTriggerTest : public testing::TestWithParam<TriggerCase> {};

TEST_P(PortalTriggerTest, NamesTheKeysymAsXkbDoes) {
    EXPECT_EQ(portalTrigger(GetParam().modifiers, GetParam().virtualKey), GetParam().trigger);
}

// The names are XKB's keysym names, which the desktop parses back: letters
// small, punctuation spelt out, the keypad and function keys numbered.
INSTANTIATE_TEST_SUITE_P(
    Table, PortalTriggerTest,
    testing::Values(TriggerCase{HotKeyControl, 0x74, "CTRL+F5"},
                    TriggerCase{HotKeyControl, 0x41, "CTRL+a"},
                    TriggerCase{HotKeyControl, 0x5A, "CTRL+z"},
                    TriggerCase{HotKeyShift | HotKeyControl | HotKeyAlt, 0x31, "SHIFT+CTRL+ALT+1"},
                    TriggerCase{0, 0x70, "F1"}, TriggerCase{HotKeyAlt, 0x87, "ALT+F24"},
                    TriggerCase{0, 0x08, "BackSpace"}, TriggerCase{0, 0x0D, "Return"},
                    TriggerCase{0, 0x1B, "Escape"}, TriggerCase{0, 0x20, "space"},
                    TriggerCase{0, 0x21, "Page_Up"}, TriggerCase{0, 0x22, "Page_Down"},
                    TriggerCase{0, 0x2D, "Insert"}, TriggerCase{0, 0x2E, "Delete"},
                    TriggerCase{HotKeyControl, 0x13, "CTRL+Pause"}, TriggerCase{0, 0x2C, "Print"},
                    TriggerCase{0, 0x5D, "Menu"}, TriggerCase{0, 0x91, "Scroll_Lock"},
                    TriggerCase{0, 0x60, "KP_0"}, TriggerCase{0, 0x69, "KP_9"},
                    TriggerCase{0, 0x6A, "KP_Multiply"}, TriggerCase{0, 0x6F, "KP_Divide"},
                    TriggerCase{0, 0xBA, "semicolon"}, TriggerCase{0, 0xC0, "grave"},
                    TriggerCase{0, 0xDB, "bracketleft"}, TriggerCase{0, 0xDE, "apostrophe"},
                    // Keys outside the key table have no keysym to name.
                    TriggerCase{HotKeyControl, 0x00, std::nullopt},
                    TriggerCase{HotKeyControl, 0x1FFF, std::nullopt}));

// A fixture of its own, because a table is instantiated for all the TEST_P bodies of its fixture:
// sharing PortalTriggerTest would run the portal's rows through gnomeBinding as well.
class GnomeBindingTest : public testing::TestWithParam<TriggerCase> {};

TEST_P(GnomeBindingTest, PutsTheModifiersInAngleBracketsBeforeTheKeysym) {
    EXPECT_EQ(gnomeBinding(GetParam().modifiers, GetParam().virtualKey), GetParam().trigger);
}

// The keys are named as for the portal, and the modifiers as GTK's
// accelerator parser, which GNOME reads the binding with, names them.
INSTANTIATE_TEST_SUITE_P(Table, GnomeBindingTest,
                         testing::Values(TriggerCase{HotKeyControl, 0x74, "<Control>F5"},
                                         TriggerCase{HotKeyControl, 0x41, "<Control>a"},
                                         TriggerCase{HotKeyShift | HotKeyControl | HotKeyAlt, 0x21,
                                                     "<Shift><Control><Alt>Page_Up"},
                                         TriggerCase{HotKeyAlt, 0x6B, "<Alt>KP_Add"},
                                         TriggerCase{0, 0x13, "Pause"},
                                         TriggerCase{HotKeyControl, 0x00, std::nullopt}));

}  // namespace
}  // namespace kavro
