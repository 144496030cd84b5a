#include "hotkeys/short_cut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace kavro {
namespace {

struct WordCase {
    std::uint16_t word;
    unsigned modifiers;
    unsigned key;
};

void PrintTo(const WordCase& c, std::ostream* out) { *out << std::hex << c.word; }

class ShortCutTest : public testing::TestWithParam<WordCase> {};

// The stored word and its parts are one table read both ways, so that a
// shortcut taken apart and put together again keeps its stored bytes.
TEST_P(ShortCutTest, SplitsTheWordAndPutsItTogetherAgain) {
    const WordCase& c = GetParam();
    EXPECT_EQ(ShortCut(c.word).modifiers(), c.modifiers);
    EXPECT_EQ(ShortCut(c.word).key(), c.key);
    EXPECT_EQ(ShortCut::of(c.modifiers, c.key).word(), c.word);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortCutTest,
    testing::Values(WordCase{0x0000, 0, 0x00}, WordCase{0x4074, HotKeyControl, 0x74},
                    WordCase{0x2041, HotKeyShift, 0x41}, WordCase{0x8041, HotKeyAlt, 0x41},
                    WordCase{0x6000, HotKeyShift | HotKeyControl, 0x00},
                    WordCase{0x5F74, HotKeyControl, 0x1F74},
                    WordCase{0xFFFF, HotKeyAlt | HotKeyShift | HotKeyControl, 0x1FFF}));

TEST(ShortCut, AKeyBeyondTheWordLosesItsUpperBits) {
    EXPECT_EQ(ShortCut::of(HotKeyControl, 0x2074).word(), 0x4074);
}

}  // namespace
}  // namespace kavro
