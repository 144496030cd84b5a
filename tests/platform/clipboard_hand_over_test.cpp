/*
 * Checks the rule that decides when a clipboard owner may stop serving its text, with no X server
 * and no waiting. Each table row replays fetches and a possible manager's answer into a fresh
 * rule, then asks for the outcome at a chosen time after the take. Since the time is passed in,
 * both sides of the grace's end can be tested to the millisecond.
 */
#include "platform/clipboard_hand_over.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/hand_over_names.h"

namespace kavro {
namespace {

using namespace std::chrono_literals;
using Clock = HandOverRule::Clock;

// A fixed time, so results don't depend on when the tests run.
const Clock::time_point kTaken = Clock::time_point() + 1h;
constexpr auto kGrace = HandOverRule::kPollingManagerGrace;
// X clients, by their resource bases.
constexpr std::uint32_t kManager = 0x400000;
// Differs from kManager, so a fetch by one client can be told from a save by the other.
constexpr std::uint32_t kApplet = 0x600000;

// An empty outcome means the text must still be served.
struct RuleCase {
    const char* name;
    std::vector<std::uint32_t> fetchedBy;
    std::optional<std::uint32_t> savedBy;  // the manager that answered it saved the text
    Clock::duration askedAfterTheTake;
    std::optional<HandOver> outcome;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

std::string caseName(const testing::TestParamInfo<RuleCase>& info) { return info.param.name; }

class HandOverRuleTest : public testing::TestWithParam<RuleCase> {};

// Fetches are reported before the save, so a row can't express a manager that answers first and
// fetches later.
TEST_P(HandOverRuleTest, EndsOnceTheTextHasReachedAKeeper) {
    const RuleCase& c = GetParam();
    HandOverRule rule(kTaken);
    for (const std::uint32_t client : c.fetchedBy) rule.onFetched(client);
    if (c.savedBy) rule.onManagerSaved(*c.savedBy);
    EXPECT_EQ(rule.outcome(kTaken + c.askedAfterTheTake), c.outcome);
}

// The grace's end is inclusive: with one fetch by kApplet, kGrace - 1ms gives nothing and kGrace
// gives Fetched. A save ends the wait early only in the row where the same client also fetched.
INSTANTIATE_TEST_SUITE_P(
    Table, HandOverRuleTest,
    testing::Values(
        RuleCase{"nobody_fetched_long_after", {}, std::nullopt, 10 * kGrace, std::nullopt},
        RuleCase{"fetched_at_once", {kApplet}, std::nullopt, 0ms, std::nullopt},
        RuleCase{
            "fetched_just_before_the_grace", {kApplet}, std::nullopt, kGrace - 1ms, std::nullopt},
        RuleCase{"fetched_at_the_grace", {kApplet}, std::nullopt, kGrace, HandOver::Fetched},
        RuleCase{"fetched_long_after", {kApplet}, std::nullopt, 10 * kGrace, HandOver::Fetched},
        // The stand-in manager and the older GNOME one fetch, then answer.
        RuleCase{"manager_fetched_and_saved", {kManager}, kManager, 0ms, HandOver::SavedByManager},
        // Weston's bridge answers at once and fetches nothing.
        RuleCase{"manager_saved_without_fetching", {}, kManager, 10 * kGrace, std::nullopt},
        RuleCase{
            "manager_saved_and_another_fetched_at_once", {kApplet}, kManager, 0ms, std::nullopt},
        RuleCase{"manager_saved_and_another_fetched_at_the_grace",
                 {kApplet},
                 kManager,
                 kGrace,
                 HandOver::Fetched},
        // xfce4-clipman copies each new text and never answers.
        RuleCase{"manager_fetched_and_never_answered",
                 {kManager},
                 std::nullopt,
                 kGrace - 1ms,
                 std::nullopt},
        RuleCase{"manager_fetched_and_never_answered_at_the_grace",
                 {kManager},
                 std::nullopt,
                 kGrace,
                 HandOver::Fetched}),
    caseName);

// Until a fetch, no passing of time alone changes the outcome, hence max(). The grace runs from
// the take, not from the fetch, as onFetched is given no time.
TEST(HandOverRule, NextChangeIsTheEndOfTheGraceOnceFetched) {
    HandOverRule rule(kTaken);
    EXPECT_EQ(rule.nextChange(), Clock::time_point::max());
    rule.onFetched(kApplet);
    EXPECT_EQ(rule.nextChange(), kTaken + kGrace);
}

}  // namespace
}  // namespace kavro
