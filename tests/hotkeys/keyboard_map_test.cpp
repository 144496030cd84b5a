#include "platform/x11/keyboard_map.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "sample_keyboards.h"

namespace kavro::x11 {
namespace {

struct KeycodesCase {
    std::uint32_t keysym;
    std::vector<Keycode> keys;
};

void PrintTo(const KeycodesCase& c, std::ostream* out) {
    *out << "keysym 0x" << std::hex << c.keysym;
}

class KeycodesOfTest : public testing::TestWithParam<KeycodesCase> {};

TEST_P(KeycodesOfTest, FindsTheKeysOfTheFirstGroupFirst) {
    EXPECT_EQ(usMap().keycodesOf(GetParam().keysym), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Table, KeycodesOfTest,
                         testing::Values(KeycodesCase{'a', {38}}, KeycodesCase{'A', {38}},
                                         KeycodesCase{kF5Keysym, {71}},
                                         KeycodesCase{kKp7, {79}},  // shifted
                                         KeycodesCase{'-', {20, 82}},
                                         // Not the other group's Y.
                                         KeycodesCase{'y', {29}},
                                         // Only in the other group.
                                         KeycodesCase{kUdiaeresis, {34}},
                                         KeycodesCase{0xFFC8, {}},  // F11
                                         KeycodesCase{0, {}}));

struct LetterCase {
    const char* name;
    std::vector<LayoutLetters> layouts;
    unsigned active;
    char letter;
    std::vector<Keycode> keys;
};

void PrintTo(const LetterCase& c, std::ostream* out) { *out << c.name; }

class KeycodesOfLetterTest : public testing::TestWithParam<LetterCase> {};

TEST_P(KeycodesOfLetterTest, PutsTheLetterOnTheKeyThatTypesItOrAtItsPlace) {
    const LetterCase& c = GetParam();
    const KeyboardMap map = layoutMap(c.layouts, c.active);
    EXPECT_EQ(map.keycodesOfLetter(c.letter), c.keys);
    // Reading the letter back from the key gives the letter, so that what
    // the Option dialog records from a key is grabbed on that very key.
    for (const Keycode key : c.keys) EXPECT_EQ(map.letterOfKeycode(key), c.letter) << int{key};
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeycodesOfLetterTest,
    testing::Values(
        LetterCase{"Us", {usLetters()}, 0, 'A', {38}},
        LetterCase{"French", {frenchLetters()}, 0, 'A', {24}},
        LetterCase{"FrenchM", {frenchLetters()}, 0, 'M', {47}},
        // No Latin letter anywhere: the US place.
        LetterCase{"Russian", {russianLetters()}, 0, 'A', {38}},
        LetterCase{"RussianZ", {russianLetters()}, 0, 'Z', {52}},
        // The Latin layout's key, whichever group is in use.
        LetterCase{"UsRussianWithRussianInUse", {usLetters(), russianLetters()}, 1, 'A', {38}},
        LetterCase{"RussianUsWithRussianInUse", {russianLetters(), usLetters()}, 0, 'K', {45}},
        LetterCase{"FrenchUsWithFrenchInUse", {frenchLetters(), usLetters()}, 0, 'A', {24}},
        LetterCase{"FrenchUsWithUsInUse", {frenchLetters(), usLetters()}, 1, 'A', {38}},
        // The first other layout that has the letter, here the French one.
        LetterCase{
            "RussianFrenchWithRussianInUse", {russianLetters(), frenchLetters()}, 0, 'A', {24}},
        // A Latin layout without Q: Q's place in the other layout and on a US
        // keyboard types F in the layout in use, so Ctrl+Q has no key.
        LetterCase{"WithoutQ", {withoutQwx()}, 0, 'Q', {}},
        LetterCase{"WithoutQBesideUs", {withoutQwx(), usLetters()}, 0, 'Q', {}},
        // X's place types ç there, no letter of A to Z: free for X.
        LetterCase{"WithoutX", {withoutQwx(), usLetters()}, 0, 'X', {53}},
        // W's place types nothing: free, the US place, with no other layout.
        LetterCase{"WithoutW", {withoutQwx()}, 0, 'W', {25}},
        LetterCase{"FOnQsKey", {withoutQwx()}, 0, 'F', {24}},
        LetterCase{"NotALetter", {usLetters()}, 0, '1', {}}),
    [](const testing::TestParamInfo<LetterCase>& param) { return param.param.name; });

TEST(KeyboardMap, AKeyOfNoLetterReadsAsNone) {
    const KeyboardMap russian = layoutMap({russianLetters(), usLetters()}, 0);
    EXPECT_EQ(russian.letterOfKeycode(47), std::nullopt);  // ';' in us, Cyrillic zhe in ru
    EXPECT_EQ(russian.letterOfKeycode(71), std::nullopt);  // F5
    EXPECT_EQ(russian.letterOfKeycode(7), std::nullopt);   // below the first keycode
    EXPECT_EQ(russian.keysymOfKeycode(47), kCyrillicZhe);
    EXPECT_EQ(russian.keysymOfKeycode(71), kF5Keysym);
}

TEST(KeyboardMap, WithoutLayoutsTheCoreMapsFirstGroupIsTheLayout) {
    // A server without XKB: letters as the core map gives them, and no
    // letter of the second group moves a hotkey.
    EXPECT_EQ(usMap().keycodesOfLetter('Y'), std::vector<Keycode>{29});
    EXPECT_EQ(frenchMap().keycodesOfLetter('A'), std::vector<Keycode>{24});
    EXPECT_EQ(frenchMap().letterOfKeycode(38), 'Q');
    EXPECT_EQ(KeyboardMap{}.keycodesOfLetter('A'), std::vector<Keycode>{});
}

TEST(KeyboardMap, ModifiersAreTheBitsTheModifierMapGivesTheirKeys) {
    const KeyboardMap map = usMap();
    EXPECT_EQ(map.modifierOf(kShiftL), kShiftMask);
    EXPECT_EQ(map.modifierOf(kCapsLock), kLockMask);
    EXPECT_EQ(map.modifierOf(kAltL), kMod1Mask);
    EXPECT_EQ(map.modifierOf(kNumLock), kMod3);
    EXPECT_EQ(map.modifierOf(kScrollLock), kMod5);
    EXPECT_EQ(map.modifierOf(kF5Keysym), 0);
    EXPECT_EQ(KeyboardMap{}.modifierOf(kNumLock), 0);
}

}  // namespace
}  // namespace kavro::x11
