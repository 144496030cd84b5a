/*
 * Pins the packing of a shortcut word in THotKey: SetHotKey takes the word apart, and HotKey
 * builds it again from the stored key and whatever Modifiers holds at that moment. A table covers
 * the splitting, two tests write to Modifiers directly, and a last table checks the defaults that
 * MainFormHotKey returns for a number. The holders are local to each test, so nothing carries over
 * from one to the next.
 */
#include "settings/hot_key.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "settings/main_form_hot_keys.h"

namespace kavro {
namespace {

using enum THKModifier;

struct WordCase {
    TShortCut set;
    std::uint16_t keyCode;
    THKModifiers modifiers;
    TShortCut readBack;
};

class HotKeyWordTest : public testing::TestWithParam<WordCase> {};

TEST_P(HotKeyWordTest, SplitsIntoKeyAndModifiersAndReadsBack) {
    const WordCase& c = GetParam();
    THotKey holder;
    holder.SetHotKey(c.set);
    EXPECT_EQ(holder.KeyCode(), c.keyCode);
    EXPECT_EQ(holder.Modifiers, c.modifiers);
    EXPECT_EQ(holder.HotKey(), c.readBack);
}

// 0xE041 is 0x8000 for Alt, 0x4000 for Ctrl and 0x2000 for Shift above key 0x41.
INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyWordTest,
    testing::Values(WordCase{0x0000, 0x00, {}, 0x0000},
                    WordCase{0x4074, 0x74, {hkCtrl}, 0x4074},                  // Ctrl+F5
                    WordCase{0x8074, 0x74, {hkAlt}, 0x8074},                   // Alt+F5
                    WordCase{0x6074, 0x74, {hkShift, hkCtrl}, 0x6074},         // Shift+Ctrl+F5
                    WordCase{0xE041, 0x41, {hkShift, hkCtrl, hkAlt}, 0xE041},  // all three
                    // Key bits 8-12 are kept but not read back.
                    WordCase{0x5F74, 0x1F74, {hkCtrl}, 0x4074}));

TEST(HotKey, SettingTheWordKeepsTheExtendedFlagButReadingDropsIt) {
    THotKey holder;
    // hkAlt must go, because the word set next lacks its bit; hkExt must survive, because the word
    // cannot express it.
    holder.Modifiers = {hkExt, hkAlt};
    holder.SetHotKey(0x4074);
    EXPECT_EQ(holder.Modifiers, (THKModifiers{hkExt, hkCtrl}));
    EXPECT_EQ(holder.HotKey(), 0x4074);
}

TEST(HotKey, NewModifiersReplaceTheModifierPartOfTheWord) {
    THotKey holder;
    holder.SetHotKey(0x4074);
    holder.Modifiers = {hkShift, hkAlt};
    EXPECT_EQ(holder.HotKey(), 0xA074);
    // The key is stored apart from the modifiers, so an empty set still leaves 0x0074.
    holder.Modifiers = {};
    EXPECT_EQ(holder.HotKey(), 0x0074);
}

struct HolderCase {
    int number;
    TShortCut hotKey;
    std::int32_t tabOrder;
};

class MainFormHotKeyTest : public testing::TestWithParam<HolderCase> {};

TEST_P(MainFormHotKeyTest, HoldsItsDefaultShortcut) {
    const HolderCase& c = GetParam();
    const THotKey holder = MainFormHotKey(c.number);
    EXPECT_EQ(holder.Name, "HotKey" + std::to_string(c.number));
    EXPECT_EQ(holder.HotKey(), c.hotKey);
    EXPECT_EQ(holder.Modifiers, THKModifiers{hkCtrl});
    // Compares the whole set: the low eight bits are on and no higher one is.
    EXPECT_EQ(holder.InvalidKeys.Bits(), 0xFFu);
    EXPECT_EQ(holder.TabOrder, c.tabOrder);
    EXPECT_FALSE(holder.Visible);
}

INSTANTIATE_TEST_SUITE_P(Table, MainFormHotKeyTest,
                         testing::Values(HolderCase{1, 0x404B, 4}, HolderCase{2, 0x4048, 5},
                                         HolderCase{3, 0x4042, 6}, HolderCase{4, 0x4041, 7},
                                         HolderCase{5, 0x4074, 8}, HolderCase{6, 0x4075, 9},
                                         HolderCase{7, 0x4076, 10}, HolderCase{8, 0x4077, 11}));

// Numbers start at 1, not 0, and a number outside 1 to 8 is an error, not an empty holder.
TEST(MainFormHotKey, ThereAreEightHolders) {
    EXPECT_THROW(MainFormHotKey(0), std::out_of_range);
    EXPECT_THROW(MainFormHotKey(9), std::out_of_range);
}

}  // namespace
}  // namespace kavro
