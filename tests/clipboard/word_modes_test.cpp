/*
 * Drives a WordModes object through fake marks, indicators and a fake clipboard, then compares
 * what it leaves in them with expected values. Tables of cases cover word transitions, clipboard
 * changes and join notices, while plain tests cover an overlong word and the calls for start and
 * close. A test builds a fixture in a starting state, adjusts its fakes or words directly, calls
 * the modes, and reads the result from the same fakes. The fixtures are local to a test body, so
 * no state carries over between cases.
 */
#include "clipboard/word_modes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fake_services.h"
#include "support/fake_word_mode_parts.h"

namespace kavro {
namespace {

// The two marks tell the states apart: neither is checked in WordOff, the clipboard mark alone in
// MainPlaced, both in SubPlaced, and the subword mark alone in SubKept.
enum class State { WordOff, MainPlaced, SubPlaced, SubKept };

class WordModesFixture {
  public:
    // Sets the marks and the square directly instead of calling the modes, so the clipboard's
    // write list holds just what the tested calls add. This body runs after modes is built, so the
    // modes must read the marks when called, not when made.
    explicit WordModesFixture(State state) {
        clipboardMark.checked = state == State::MainPlaced || state == State::SubPlaced;
        subwordMark.checked = state == State::SubPlaced || state == State::SubKept;
        wordSquare.color = state == State::WordOff      ? kNoWordColor
                           : state == State::MainPlaced ? kMainWordColor
                                                        : kSubWordColor;
    }

    ClipboardWords words{"main", "sub"};
    FakeCheckMark clipboardMark, subwordMark, clipHintMark;
    FakeIndicator wordSquare, clipHintBar;
    FakeClipboard clipboard;
    // Declared last because members are initialised in declaration order and this initialiser uses
    // those above. Tests change the words and fakes after this point and expect the modes to see
    // the new values.
    WordModes modes{
        {words, clipboardMark, subwordMark, clipHintMark, wordSquare, clipHintBar, clipboard}};
};

enum class Op {
    ToggleClipboardMode,
    ToggleSubwordMode,
    AcceptMainWord,
    AcceptSubWord,
    WordSquareDoubleClick,
    ClipHintBarDoubleClick
};

// One row: a starting state, an operation, and what must hold afterwards. The writes are compared
// as a whole list, so their order and number count, and an empty list means the operation must
// leave the clipboard alone.
struct TransitionCase {
    State from;
    Op op;
    bool clipboard;
    bool subword;
    std::vector<std::string> writes;
    std::uint32_t wordSquare;
};

class TransitionTest : public testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionTest, LeavesTheMarksTheClipboardAndTheSquare) {
    const TransitionCase& c = GetParam();
    WordModesFixture f(c.from);
    switch (c.op) {
        case Op::ToggleClipboardMode:
            f.modes.toggleClipboardMode();
            break;
        case Op::ToggleSubwordMode:
            f.modes.toggleSubwordMode();
            break;
        case Op::AcceptMainWord:
            f.modes.acceptMainWord();
            break;
        case Op::AcceptSubWord:
            f.modes.acceptSubWord();
            break;
        case Op::WordSquareDoubleClick:  // a double click arrives as a click, then a double click
            f.modes.onWordSquareClicked();
            f.modes.onIndicatorDoubleClicked();
            break;
        // Shares the double-click handler with the word square but has no click before it, so from
        // MainPlaced it turns the word off, where the square's sequence ends in SubKept.
        case Op::ClipHintBarDoubleClick:
            f.modes.onIndicatorDoubleClicked();
            break;  // the clip-hint bar has no click
    }
    EXPECT_EQ(f.clipboardMark.checked, c.clipboard);
    EXPECT_EQ(f.subwordMark.checked, c.subword);
    EXPECT_EQ(f.clipboard.writes, c.writes);
    EXPECT_EQ(f.wordSquare.color, c.wordSquare);
}

using S = State;
using O = Op;
using W = std::vector<std::string>;
// Leaving MainPlaced by the clipboard toggle writes a single space, but leaving SubPlaced writes
// nothing and keeps the subword mark. Double-click rows chain two steps: from WordOff the click
// writes "main" and the double click then writes " "; from MainPlaced the click writes "sub" and
// reaches SubPlaced, and the double click goes on to SubKept with no further write.
INSTANTIATE_TEST_SUITE_P(
    Table, TransitionTest,
    testing::Values(
        TransitionCase{S::WordOff, O::ToggleClipboardMode, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::SubKept, O::ToggleClipboardMode, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::MainPlaced, O::ToggleClipboardMode, false, false, W{" "}, kNoWordColor},
        TransitionCase{S::SubPlaced, O::ToggleClipboardMode, false, true, W{}, kSubWordColor},
        TransitionCase{S::WordOff, O::ToggleSubwordMode, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::SubKept, O::ToggleSubwordMode, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::MainPlaced, O::ToggleSubwordMode, true, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::SubPlaced, O::ToggleSubwordMode, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::WordOff, O::AcceptMainWord, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::SubPlaced, O::AcceptMainWord, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::SubKept, O::AcceptMainWord, true, false, W{"main"}, kMainWordColor},
        TransitionCase{S::WordOff, O::AcceptSubWord, false, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::MainPlaced, O::AcceptSubWord, true, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::SubKept, O::AcceptSubWord, false, true, W{"sub"}, kSubWordColor},
        TransitionCase{S::MainPlaced, O::WordSquareDoubleClick, false, true, W{"sub"},
                       kSubWordColor},
        TransitionCase{S::WordOff, O::WordSquareDoubleClick, false, false, W{"main", " "},
                       kNoWordColor},
        TransitionCase{S::SubPlaced, O::WordSquareDoubleClick, false, false, W{"main", " "},
                       kNoWordColor},
        TransitionCase{S::SubKept, O::WordSquareDoubleClick, false, false, W{"main", " "},
                       kNoWordColor},
        TransitionCase{S::MainPlaced, O::ClipHintBarDoubleClick, false, false, W{" "},
                       kNoWordColor}));

// An empty `held` means the clipboard has no text, which differs from holding an empty string. The
// name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
struct ChangeCase {
    const char* name;
    bool clipboard;
    bool clipHint;
    std::optional<std::string> held;
    std::string subWord;
    std::string hint;
    std::uint32_t clipHintBar;
};

class ClipChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ClipChangeTest, ShowsWhatTheClipboardHolds) {
    const ChangeCase& c = GetParam();
    WordModesFixture f(c.clipboard ? State::MainPlaced : State::WordOff);
    f.clipHintMark.checked = c.clipHint;
    f.words.subWord = c.subWord;
    f.clipboard.held = c.held;
    // A preset colour shows whether the handler sets the bar: if it skipped the bar, this value
    // would remain and the comparison would fail.
    f.clipHintBar.color = 0x123456;
    f.modes.onClipboardChanged();
    EXPECT_EQ(f.wordSquare.hint, c.hint);
    EXPECT_EQ(f.clipHintBar.color, c.clipHintBar);
    EXPECT_TRUE(f.clipboard.writes.empty());  // the handler never writes the clipboard
    EXPECT_EQ(f.wordSquare.color, c.clipboard ? kMainWordColor : kNoWordColor);
}

// The string is 101 bytes long, its last character taking bytes 100 and 101. A cut at 100 bytes
// would keep half of that character, so the expected hint drops it whole and is 99 bytes long.
const std::string kHundredBytes = std::string(99, 'a') + "\xC3\xA9";  // é straddles byte 100

// With the hint mark off, the clipboard mark alone picks the hint. With it on, the hint is the
// held text and the bar tells whether that equals either word, whichever is placed: "sub" matches
// even with the clipboard mark off. The match is whole and case-sensitive, so "mains" and "Main"
// both count as other text.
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

struct JoinCase {
    const char* name;
    std::optional<bool> ignoreJoinNotice;  // none: as the modes are made
    std::string hint;
    std::uint32_t clipHintBar;
};

class JoinTest : public testing::TestWithParam<JoinCase> {};

// Where the notice is ignored, the square keeps its earlier hint and the bar its preset colour;
// where it counts, both follow the held text just as after a clipboard change.
TEST_P(JoinTest, RefreshesTheIndicatorsOnlyWhenTheNoticeCounts) {
    const JoinCase& c = GetParam();
    WordModesFixture f(State::MainPlaced);
    f.clipHintMark.checked = true;
    f.clipboard.held = "others'";
    f.clipHintBar.color = 0x123456;
    // With no value the setter is not called, so that row checks the default, which must behave
    // like true.
    if (c.ignoreJoinNotice) f.modes.setIgnoreJoinNotice(*c.ignoreJoinNotice);
    f.modes.onJoined();
    EXPECT_EQ(f.wordSquare.hint, c.hint);
    EXPECT_EQ(f.clipHintBar.color, c.clipHintBar);

    // Every change after the join counts, whatever the flag.
    f.clipboard.held = "main";
    f.modes.onClipboardChanged();
    EXPECT_EQ(f.wordSquare.hint, "main");
    EXPECT_EQ(f.clipHintBar.color, kNoWordColor);
    EXPECT_TRUE(f.clipboard.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoinTest,
    testing::Values(JoinCase{"IgnoredByDefault", std::nullopt, "Main/SubWord", 0x123456},
                    JoinCase{"Ignored", true, "Main/SubWord", 0x123456},
                    JoinCase{"CountsWhenNotIgnored", false, "others'", kOtherTextColor}),
    [](const testing::TestParamInfo<JoinCase>& param) { return param.param.name; });

// The held text is cut to 100 bytes before it is compared, while the word keeps its 120. Even an
// exact copy of the word on the clipboard therefore shows as other text.
TEST(WordModesTest, AWordLongerThanTheCutNeverMatches) {
    WordModesFixture f(State::MainPlaced);
    f.words.mainWord = std::string(120, 'm');
    f.clipHintMark.checked = true;
    f.clipboard.held = f.words.mainWord;
    f.modes.onClipboardChanged();
    EXPECT_EQ(f.wordSquare.hint, std::string(100, 'm'));
    EXPECT_EQ(f.clipHintBar.color, kOtherTextColor);
}

TEST(WordModesTest, StartAndClose) {
    WordModesFixture off(State::WordOff);
    off.modes.placeWordAtStart();
    EXPECT_TRUE(off.clipboard.writes.empty());
    EXPECT_EQ(off.wordSquare.color, kNoWordColor);
    // Blanking writes the space even though the clipboard mark is off and no word was placed.
    off.modes.blankClipboard();
    EXPECT_EQ(off.clipboard.writes, W{" "});

    // Starts with the square in the colour for no word and then checks the mark by hand, so the
    // later colour check proves that placing the word sets the square too.
    WordModesFixture on(State::WordOff);
    on.clipboardMark.checked = true;
    on.modes.placeWordAtStart();
    EXPECT_EQ(on.clipboard.writes, W{"main"});
    EXPECT_EQ(on.wordSquare.color, kMainWordColor);
    on.modes.toggleClipHintMode();
    EXPECT_TRUE(on.clipHintMark.checked);
    EXPECT_EQ(on.wordSquare.hint, "Main/SubWord");  // the indicators wait for the next change
    on.modes.blankClipboard();
    EXPECT_EQ(on.clipboard.writes.back(), " ");
}

}  // namespace
}  // namespace kavro
