#include "clipboard/word_modes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fake_services.h"
#include "support/fake_word_mode_parts.h"

namespace kavro {
namespace {

enum class State { WordOff, MainPlaced, SubPlaced, SubKept };

class WordModesFixture {
  public:
    explicit WordModesFixture(State state) {
        Clipboad1.checked = state == State::MainPlaced || state == State::SubPlaced;
        sub1.checked = state == State::SubPlaced || state == State::SubKept;
        Label4.color = state == State::WordOff      ? kNoWordColor
                       : state == State::MainPlaced ? kMainWordColor
                                                    : kSubWordColor;
    }

    ClipboardWords words{"main", "sub"};
    FakeCheckMark Clipboad1, sub1, ClipHint1;
    FakeIndicator Label4, Label5;
    FakeClipboard clipboard;
    WordModes modes{{words, Clipboad1, sub1, ClipHint1, Label4, Label5, clipboard}};
};

enum class Op {
    Clipboad1Click,
    sub1Click,
    MainWordOk,
    SubWordOk,
    Label4DoubleClick,
    Label5DoubleClick
};

struct TransitionCase {
    State from;
    Op op;
    bool clipboard;
    bool subword;
    std::vector<std::string> writes;
    std::uint32_t label4;
};

class TransitionTest : public testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionTest, LeavesTheMarksTheClipboardAndTheSquare) {
    const TransitionCase& c = GetParam();
    WordModesFixture f(c.from);
    switch (c.op) {
        case Op::Clipboad1Click:
            f.modes.Clipboad1Click();
            break;
        case Op::sub1Click:
            f.modes.sub1Click();
            break;
        case Op::MainWordOk:
            f.modes.MainWordOk();
            break;
        case Op::SubWordOk:
            f.modes.SubWordOk();
            break;
        case Op::Label4DoubleClick:  // a double click arrives as a click, then a double click
            f.modes.Label4Click();
            f.modes.Label4DblClick();
            break;
        case Op::Label5DoubleClick:
            f.modes.Label4DblClick();
            break;  // Label5 has no click
    }
    EXPECT_EQ(f.Clipboad1.checked, c.clipboard);
    EXPECT_EQ(f.sub1.checked, c.subword);
    EXPECT_EQ(f.clipboard.writes, c.writes);
    EXPECT_EQ(f.Label4.color, c.label4);
}

using S = State;
using O = Op;
using W = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Table, TransitionTest,
    testing::Values(
        TransitionCase{S::WordOff, O::Clipboad1Click, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::SubKept, O::Clipboad1Click, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::MainPlaced, O::Clipboad1Click, false, false, W{" "}, kNoWordColor},
        TransitionCase{S::SubPlaced, O::Clipboad1Click, false, true, W{}, kSubWordColor},
        TransitionCase{S::WordOff, O::sub1Click, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::SubKept, O::sub1Click, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::MainPlaced, O::sub1Click, true, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::SubPlaced, O::sub1Click, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::WordOff, O::MainWordOk, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::SubPlaced, O::MainWordOk, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::SubKept, O::MainWordOk, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::WordOff, O::SubWordOk, false, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::MainPlaced, O::SubWordOk, true, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::SubKept, O::SubWordOk, false, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::MainPlaced, O::Label4DoubleClick, false, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::WordOff, O::Label4DoubleClick, false, false, W{"main", " "},
                       kNoWordColor},
        TransitionCase{S::SubPlaced, O::Label4DoubleClick, false, false, W{"main", " "},
                       kNoWordColor},
        TransitionCase{S::SubKept, O::Label4DoubleClick, false, false, W{"main", " "},
                       kNoWordColor},
        TransitionCase{S::MainPlaced, O::Label5DoubleClick, false, false, W{" "}, kNoWordColor}));

struct ChangeCase {
    const char* name;
    bool clipboard;
    bool clipHint;
    std::optional<std::string> held;
    std::string subWord;
    std::string hint;
    std::uint32_t label5;
};

class ClipChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ClipChangeTest, ShowsWhatTheClipboardHolds) {
    const ChangeCase& c = GetParam();
    WordModesFixture f(c.clipboard ? State::MainPlaced : State::WordOff);
    f.ClipHint1.checked = c.clipHint;
    f.words.SubWord = c.subWord;
    f.clipboard.held = c.held;
    f.Label5.color = 0x123456;
    f.modes.OvClipDetector1ClipChange();
    EXPECT_EQ(f.Label4.hint, c.hint);
    EXPECT_EQ(f.Label5.color, c.label5);
    EXPECT_TRUE(f.clipboard.writes.empty());  // the handler never writes the clipboard
    EXPECT_EQ(f.Label4.color, c.clipboard ? kMainWordColor : kNoWordColor);
}

const std::string kHundredBytes = std::string(99, 'a') + "\xC3\xA9";  // é straddles byte 100

INSTANTIATE_TEST_SUITE_P(
    Table, ClipChangeTest,
    testing::Values(
        ChangeCase{"HintOff", true, false, "main", "sub", "Main/SubWord", kNoWordColor},
        ChangeCase{"BothOff", false, false, "xyz", "sub", "Not Clip Check", kNoWordColor},
        ChangeCase{"MainWordHeld", true, true, "main", "sub", "main", kNoWordColor},
        ChangeCase{"SubWordHeld", false, true, "sub", "sub", "sub", kNoWordColor},
        ChangeCase{"OtherText", true, true, "mains", "sub", "mains", kOtherTextColor},
        ChangeCase{"CaseCounts", true, true, "Main", "sub", "Main", kOtherTextColor},
        ChangeCase{"NoText", true, true, std::nullopt, "sub", "different", kNoTextColor},
        ChangeCase{"NoTextHintOnlyMode", false, true, std::nullopt, "sub", "different",
                   kNoTextColor},
        ChangeCase{"EmptyTextMatchesAnEmptyWord", true, true, "", "", "", kNoWordColor},
        ChangeCase{"SpaceAfterWordOff", false, true, " ", "sub", " ", kOtherTextColor},
        ChangeCase{"MarkupIsJustText", true, true, "<img src=x>", "sub", "<img src=x>",
                   kOtherTextColor},
        ChangeCase{"CutNeverSplitsACharacter", true, true, kHundredBytes, "sub",
                   std::string(99, 'a'), kOtherTextColor}),
    [](const testing::TestParamInfo<ChangeCase>& param) { return param.param.name; });

TEST(WordModesTest, AWordLongerThanTheCutNeverMatches) {
    WordModesFixture f(State::MainPlaced);
    f.words.MainWord = std::string(120, 'm');
    f.ClipHint1.checked = true;
    f.clipboard.held = f.words.MainWord;
    f.modes.OvClipDetector1ClipChange();
    EXPECT_EQ(f.Label4.hint, std::string(100, 'm'));
    EXPECT_EQ(f.Label5.color, kOtherTextColor);
}

TEST(WordModesTest, StartAndClose) {
    WordModesFixture off(State::WordOff);
    off.modes.StartUp();
    EXPECT_TRUE(off.clipboard.writes.empty());
    EXPECT_EQ(off.Label4.color, kNoWordColor);
    off.modes.Close();
    EXPECT_EQ(off.clipboard.writes, W{" "});

    WordModesFixture on(State::WordOff);
    on.Clipboad1.checked = true;
    on.modes.StartUp();
    EXPECT_EQ(on.clipboard.writes, W{"main"});
    EXPECT_EQ(on.Label4.color, kMainWordColor);
    on.modes.ClipHint1Click();
    EXPECT_TRUE(on.ClipHint1.checked);
    EXPECT_EQ(on.Label4.hint, "Main/SubWord");  // the indicators wait for the next change
    on.modes.Close();
    EXPECT_EQ(on.clipboard.writes.back(), " ");
}

}  // namespace
}  // namespace kavro
