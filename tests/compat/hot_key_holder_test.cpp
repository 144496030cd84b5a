/*
 * Checks how a 16-bit hot key word is split into a key code and a modifier set and put together
 * again from them. In the expected values Shift is 0x2000, Ctrl 0x4000 and Alt 0x8000, and the key
 * code is the 13 bits below.
 */
#include "compat/hot_key_holder.h"

#include <gtest/gtest.h>

#include <cstdint>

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
    // Alt is there to be replaced and Ext to survive: 0x4074 swaps Alt for Ctrl, and Ext stays
    // although the word read back does not show it.
    holder.modifiers = {Ext, Alt};
    holder.setHotKey(0x4074);
    EXPECT_EQ(holder.modifiers, (ShortCutModifiers{Ext, Ctrl}));
    EXPECT_EQ(holder.hotKey(), 0x4074);
}

TEST(HotKeyHolder, NewModifiersReplaceTheModifierPartOfTheWord) {
    HotKeyHolder holder;
    holder.setHotKey(0x4074);
    // The key code 0x74 stays from the call above, so the word becomes 0x2000 + 0x8000 + 0x74 =
    // 0xA074.
    holder.modifiers = {Shift, Alt};
    EXPECT_EQ(holder.hotKey(), 0xA074);
    holder.modifiers = {};
    EXPECT_EQ(holder.hotKey(), 0x0074);
}

}  // namespace
}  // namespace kavro
