#include "platform/window_manager_catch_up.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kavro {
namespace {

constexpr std::uint32_t kPlaced = 5000;  // server milliseconds
constexpr std::uint32_t kSettle = WindowManagerCatchUp::kSettleTime;
// X clients, by their resource bases.
constexpr std::uint32_t kWindowManager = 0x200000;
constexpr std::uint32_t kOther = 0x600000;

struct CatchUpCase {
    const char* name;
    std::vector<std::uint32_t> askedBy;  // since the take
    std::uint32_t askedAfterThePlacing;  // in server milliseconds
    bool takenAgain;
};

void PrintTo(const CatchUpCase& c, std::ostream* out) { *out << c.name; }

std::string caseName(const testing::TestParamInfo<CatchUpCase>& info) { return info.param.name; }

class CatchUpTest : public testing::TestWithParam<CatchUpCase> {};

TEST_P(CatchUpTest, TakesAgainForAWindowManagerThatNeverAskedSoonAfterThePlacing) {
    const CatchUpCase& c = GetParam();
    WindowManagerCatchUp catchUp;
    catchUp.onPlaced(kPlaced);
    catchUp.onTaken();
    for (const std::uint32_t client : c.askedBy) catchUp.onAsked(client);
    EXPECT_EQ(catchUp.takeAgainFor(kWindowManager, kPlaced + c.askedAfterThePlacing), c.takenAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatchUpTest,
    testing::Values(CatchUpCase{"nobody_asked", {}, 10, true},
                    CatchUpCase{"another_program_asked", {kOther}, 10, true},
                    CatchUpCase{"the_window_manager_asked", {kOther, kWindowManager}, 10, false},
                    CatchUpCase{"just_within_the_settling", {}, kSettle - 1, true},
                    CatchUpCase{"at_the_end_of_the_settling", {}, kSettle, false},
                    // The server's time before the placing, or wrapped round.
                    CatchUpCase{"before_the_placing", {}, 0u - 1, false}),
    caseName);

TEST(WindowManagerCatchUp, TakesAgainAtMostTwicePerTextPlaced) {
    WindowManagerCatchUp catchUp;
    catchUp.onPlaced(kPlaced);
    EXPECT_TRUE(catchUp.takeAgainFor(kWindowManager, kPlaced + 10));
    EXPECT_TRUE(catchUp.takeAgainFor(kWindowManager, kPlaced + 20));
    EXPECT_FALSE(catchUp.takeAgainFor(kWindowManager, kPlaced + 30));
    catchUp.onPlaced(kPlaced + 40);
    EXPECT_TRUE(catchUp.takeAgainFor(kWindowManager, kPlaced + 50));
}

// What the window manager asked for belongs to the take before: after a take
// again it must ask anew to show that it has seen the take.
TEST(WindowManagerCatchUp, ATakeForgetsWhoAskedBefore) {
    WindowManagerCatchUp catchUp;
    catchUp.onPlaced(kPlaced);
    catchUp.onAsked(kWindowManager);
    EXPECT_FALSE(catchUp.takeAgainFor(kWindowManager, kPlaced + 10));
    catchUp.onTaken();
    EXPECT_TRUE(catchUp.takeAgainFor(kWindowManager, kPlaced + 20));
}

}  // namespace
}  // namespace kavro
