#include "app/exit_step.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace kavro {
namespace {

// The status the process exits with, and the one the step puts in its place
// to show that it ran.
constexpr int kStatus = 3;
constexpr int kStepRanStatus = 4;

void reportStep() { std::_Exit(kStepRanStatus); }

struct ExitCase {
    const char* name;
    void (*exitSo)();
    bool stepRuns;
};

class ExitStepTest : public testing::TestWithParam<ExitCase> {
  protected:
    // Each case exits a child process of its own, run afresh rather than
    // forked, since the toolkit's threads of this test program do not fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(ExitStepTest, TheStepRunsOnlyAtAnExitOfItsOwnThreadWhileItLives) {
    const ExitCase& c = GetParam();
    EXPECT_EXIT(c.exitSo(), testing::ExitedWithCode(c.stepRuns ? kStepRanStatus : kStatus), "");
}

INSTANTIATE_TEST_SUITE_P(Table, ExitStepTest,
                         testing::Values(ExitCase{"ExitWhileArmed",
                                                  [] {
                                                      const ExitStep step(reportStep);
                                                      std::exit(kStatus);
                                                  },
                                                  true},
                                         ExitCase{"ExitAfterTheStepWent",
                                                  [] {
                                                      { const ExitStep step(reportStep); }
                                                      std::exit(kStatus);
                                                  },
                                                  false},
                                         ExitCase{"ExitOnAnotherThread",
                                                  [] {
                                                      const ExitStep step(reportStep);
                                                      std::thread([] {
                                                          std::exit(kStatus);
                                                      }).join();
                                                  },
                                                  false}),
                         [](const testing::TestParamInfo<ExitCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace kavro
