#include "compat/hot_key_holder.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "settings/main_window_hot_key_holders.h"

namespace kavro {
namespace {

using enum ShortCutModifier;

struct WordCase {
    ShortCut set;
    std::uint16_t keyCode;
    ShortCutModifiers modifiers;
    ShortCut readBack;
};

class HotKeyWordTest : public testing::TestWithParam<WordCase> {};

TEST_P(HotKeyWordTest, SplitsIntoKeyAndModifiersAndReadsBack) {
    const WordCase& c = GetParam();
    HotKeyHolder holder;
    holder.setHotKey(c.set);
    EXPECT_EQ(holder.keyCode(), c.keyCode);
    EXPECT_EQ(holder.modifiers, c.modifiers);
    EXPECT_EQ(holder.hotKey(), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyWordTest,
    testing::Values(WordCase{0x0000, 0x00, {}, 0x0000},
                    WordCase{0x4074, 0x74, {Ctrl}, 0x4074},              // Ctrl+F5
                    WordCase{0x8074, 0x74, {Alt}, 0x8074},               // Alt+F5
                    WordCase{0x6074, 0x74, {Shift, Ctrl}, 0x6074},       // Shift+Ctrl+F5
                    WordCase{0xE041, 0x41, {Shift, Ctrl, Alt}, 0xE041},  // all three
                    // Key bits 8-12 are kept but not read back.
                    WordCase{0x5F74, 0x1F74, {Ctrl}, 0x4074}));

TEST(HotKeyHolder, SettingTheWordKeepsTheExtendedFlagButReadingDropsIt) {
    HotKeyHolder holder;
    holder.modifiers = {Ext, Alt};
    holder.setHotKey(0x4074);
    EXPECT_EQ(holder.modifiers, (ShortCutModifiers{Ext, Ctrl}));
    EXPECT_EQ(holder.hotKey(), 0x4074);
}

TEST(HotKeyHolder, NewModifiersReplaceTheModifierPartOfTheWord) {
    HotKeyHolder holder;
    holder.setHotKey(0x4074);
    holder.modifiers = {Shift, Alt};
    EXPECT_EQ(holder.hotKey(), 0xA074);
    holder.modifiers = {};
    EXPECT_EQ(holder.hotKey(), 0x0074);
}

struct HolderCase {
    int number;
    ShortCut hotKey;
    std::int32_t tabOrder;
};

class MainWindowHotKeyTest : public testing::TestWithParam<HolderCase> {};

TEST_P(MainWindowHotKeyTest, HoldsItsDefaultShortcut) {
    const HolderCase& c = GetParam();
    const HotKeyHolder holder = mainWindowHotKey(c.number);
    EXPECT_EQ(holder.name, "HotKey" + std::to_string(c.number));
    EXPECT_EQ(holder.hotKey(), c.hotKey);
    EXPECT_EQ(holder.modifiers, ShortCutModifiers{Ctrl});
    EXPECT_EQ(holder.invalidKeys.bits(), 0xFFu);
    EXPECT_EQ(holder.tabOrder, c.tabOrder);
    EXPECT_FALSE(holder.visible);
}

INSTANTIATE_TEST_SUITE_P(Table, MainWindowHotKeyTest,
                         testing::Values(HolderCase{1, 0x404B, 4}, HolderCase{2, 0x4048, 5},
                                         HolderCase{3, 0x4042, 6}, HolderCase{4, 0x4041, 7},
                                         HolderCase{5, 0x4074, 8}, HolderCase{6, 0x4075, 9},
                                         HolderCase{7, 0x4076, 10}, HolderCase{8, 0x4077, 11}));

// The ninth, lap, has no key until the user gives it one.
TEST(MainWindowHotKey, ThereAreNineHoldersTheLastWithoutAKey) {
    const HotKeyHolder lap = mainWindowHotKey(9);
    EXPECT_EQ(lap.name, "HotKey9");
    EXPECT_EQ(lap.hotKey(), 0);
    EXPECT_EQ(lap.modifiers, ShortCutModifiers{});
    EXPECT_EQ(lap.tabOrder, 12);
    EXPECT_FALSE(lap.visible);
    EXPECT_THROW(mainWindowHotKey(0), std::out_of_range);
    EXPECT_THROW(mainWindowHotKey(10), std::out_of_range);
}

}  // namespace
}  // namespace kavro
