#include "platform/clipboard_hand_over.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "support/hand_over_names.h"

namespace kavro {
namespace {

using namespace std::chrono_literals;
using Clock = HandOverRule::Clock;

const Clock::time_point kTaken = Clock::time_point() + 1h;
constexpr auto kGrace = HandOverRule::kPollingManagerGrace;

struct RuleCase {
    const char* name;
    bool fetched;
    Clock::duration askedAfterTheTake;
    std::optional<HandOver> outcome;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

std::string caseName(const testing::TestParamInfo<RuleCase>& info) { return info.param.name; }

class HandOverRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(HandOverRuleTest, EndsOnceAFetchHasLeftAPollingManagerItsTurn) {
    const RuleCase& c = GetParam();
    HandOverRule rule(kTaken);
    if (c.fetched) rule.onFetched();
    EXPECT_EQ(rule.outcome(kTaken + c.askedAfterTheTake), c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandOverRuleTest,
    testing::Values(RuleCase{"nobody_fetched_long_after", false, 10 * kGrace, std::nullopt},
                    RuleCase{"fetched_at_once", true, 0ms, std::nullopt},
                    RuleCase{"fetched_just_before_the_grace", true, kGrace - 1ms, std::nullopt},
                    RuleCase{"fetched_at_the_grace", true, kGrace, HandOver::Fetched},
                    RuleCase{"fetched_long_after", true, 10 * kGrace, HandOver::Fetched}),
    caseName);

TEST(HandOverRule, NextChangeIsTheEndOfTheGraceOnceFetched) {
    HandOverRule rule(kTaken);
    EXPECT_EQ(rule.nextChange(), Clock::time_point::max());
    rule.onFetched();
    EXPECT_EQ(rule.nextChange(), kTaken + kGrace);
}

}  // namespace
}  // namespace kavro
