/*
 * Checks the nine hot key holders that mainWindowHotKey hands out by number, 1 to 9. A table
 * drives the first eight, which share the Ctrl modifier and the same invalid-key bits and differ
 * in shortcut and tab order; a separate test covers the ninth and the numbers just outside the
 * range.
 */
#include "settings/main_window_hot_key_holders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "compat/hot_key_holder.h"

namespace kavro {
namespace {

using enum ShortCutModifier;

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

// The tab order is the holder number plus 3: holder 1 has 4 and holder 8 has 11, and the ninth
// carries on with 12. A holder put in between would shift those after it.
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
