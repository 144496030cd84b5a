/*
 * Feeds literal compound text bytes straight to compoundTextToUtf8Prefix and compares the UTF-8 it
 * returns, without opening an X connection here. One parameterized test body serves three tables:
 * readable character sets, input that cannot be read, and cuts at the byte limit. Each row carries
 * its input, the expected output and, where the defaults do not suit, the limit and whether the
 * input is complete. A new behaviour is therefore covered by adding a row to the table it belongs
 * to, not by writing another test.
 */
#include "platform/compound_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

// The escapes are spelled out as the X11 library writes them when a program
// hands over text as COMPOUND_TEXT in a UTF-8 locale.

namespace kavro {
namespace {

// Takes three bytes in UTF-8, which count against the limit like any other character: in
// replacement_does_not_fit, "ab" plus this mark would need 5 bytes where 4 are allowed, so only
// "ab" comes out.
const std::string kUnreadable = "\uFFFD";

// Rows are filled by position, so one that sets whole must give limit as well.
struct CompoundCase {
    const char* name;
    // Built from a plain literal, which ends at its first zero byte; input holding one would need
    // an explicit length.
    std::string compound;
    std::string expected;
    // Counts bytes of the UTF-8 result, not characters or input bytes: with 8, two three-byte
    // characters fit (6) and a third (9) does not.
    std::size_t limit = 100;
    // False marks the input as only the beginning of a longer text.
    bool whole = true;
};

// Has to stay in the namespace of CompoundCase, where GoogleTest finds it by argument lookup; a
// failure then names the row instead of dumping the object.
void PrintTo(const CompoundCase& c, std::ostream* out) { *out << c.name; }

// Becomes the last part of the test's name, as in Sets/CompoundTextTest.ReadsAsUtf8/cyrillic, so
// row names must be unique within a table and use only letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<CompoundCase>& info) { return info.param.name; }

class CompoundTextTest : public testing::TestWithParam<CompoundCase> {};

TEST_P(CompoundTextTest, ReadsAsUtf8) {
    const CompoundCase& c = GetParam();
    EXPECT_EQ(compoundTextToUtf8Prefix(c.compound, c.limit, c.whole), c.expected);
}

// Some literals are split because a hex escape swallows every hex digit after it: "\xF3" followed
// directly by d would be read as one escape. The same character can arrive in either half: 日 is 46
// 7C in the left one ("F|") and C6 FC, each byte plus 80 hex, in the right.
INSTANTIATE_TEST_SUITE_P(
    Sets, CompoundTextTest,
    testing::Values(
        CompoundCase{"ascii_and_latin1_from_the_start", "Kavro caf\xE9", "Kavro café"},
        CompoundCase{"tab_and_newline", "a\tb\nc", "a\tb\nc"},
        CompoundCase{"cyrillic", "\x1B-L\xBF\xE0\xD8\xD2\xD5\xE2", "Привет"},
        CompoundCase{"greek", "\x1B-F\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", "Καλημέρα"},
        CompoundCase{"latin2_and_latin1_in_turn",
                     "\x1B-B\xA3\x1B-A\xF3"
                     "d\x1B-B\xBC",
                     "Łódź"},
        CompoundCase{"euro_of_latin9", "\x1B-b\xA4", "€"},
        CompoundCase{"ascii_stays_in_gl_beside_a_right_half",
                     "Kavro \xE9 \x1B-L\xBF\xE0\xD8\xD2\xD5\xE2 \x1B-A\xFC", "Kavro é Привет ü"},
        CompoundCase{"jis_x0208_in_gl", "\x1B$(BF|K\\8l%F%-%9%H", "日本語テキスト"},
        CompoundCase{"jis_x0208_in_gr", "\x1B$)B\xC6\xFC\xCB\xDC", "日本"},
        CompoundCase{"ksc5601", "\x1B$(CGQ19>n", "한국어"},
        CompoundCase{"gb2312", "\x1B$(AVPND", "中文"},
        CompoundCase{"back_to_ascii", "\x1B$(BF|\x1B(Bab", "日ab"},
        CompoundCase{"jis_x0201_katakana", "\x1B)I\xB6\xC0\xB6\xC5", "ｶﾀｶﾅ"},
        CompoundCase{"jis_x0201_roman", "\x1B(J\\~a", "¥‾a"},
        CompoundCase{"utf8_segment", "\x1B%G\xF0\x9F\x98\x80\x1B%@ x", "😀 x"},
        CompoundCase{"latin1_again_after_a_utf8_segment", "\x1B%G\xC3\xBC\x1B%@\xE9", "üé"},
        CompoundCase{"direction_marks_dropped",
                     "\x9B"
                     "2]abc\x9B]d",
                     "abcd"}),
    caseName);

// Nothing that cannot be read shows as letters: one U+FFFD stands for each
// run of it, and what follows is read as before.
INSTANTIATE_TEST_SUITE_P(
    Unreadable, CompoundTextTest,
    testing::Values(CompoundCase{"extended_segment_skipped_by_its_length",
                                 "a\x1B%/1\x80\x89"
                                 "big5-0\x02\xA4\xA4"
                                 "b",
                                 "a" + kUnreadable + "b"},
                    CompoundCase{"extended_segment_longer_than_the_text",
                                 "a\x1B%/1\x80\xFF"
                                 "big5-0",
                                 "a" + kUnreadable},
                    CompoundCase{"unknown_set_until_the_next_designation", "a\x1B(0lqqk\x1B(Bb",
                                 "a" + kUnreadable + "b"},
                    CompoundCase{"unknown_escape_stops_trust_in_both_halves",
                                 "a\x1Bnxy\xE9\x1B(Bb\x1B-A\xE9", "a" + kUnreadable + "bé"},
                    CompoundCase{"controls",
                                 "a\x01\x02\x85"
                                 "b",
                                 "a" + kUnreadable + "b"},
                    CompoundCase{"no_character_of_its_set",
                                 "\x1B-F\xAE"
                                 "a",
                                 kUnreadable + "a"},
                    CompoundCase{"double_byte_with_a_bad_second_byte", "\x1B$(BF\xE9",
                                 kUnreadable + "é"},
                    CompoundCase{"double_byte_cut_at_the_end", "a\x1B$(BF", "a" + kUnreadable},
                    CompoundCase{"escape_cut_at_the_end", "a\x1B$", "a" + kUnreadable},
                    CompoundCase{"broken_utf8_segment", "\x1B%G\xC3(\x1B%@", kUnreadable + "("}),
    caseName);

// The cut keeps whole characters; a beginning that yields less than the
// limit says that more followed, so that it never reads as a shorter text.
INSTANTIATE_TEST_SUITE_P(
    Prefix, CompoundTextTest,
    testing::Values(CompoundCase{"three_byte_character_does_not_fit", "\x1B$(BF|K\\8l", "日本", 8},
                    CompoundCase{"two_byte_character_does_not_fit", "ab\xE9", "ab", 3},
                    CompoundCase{"replacement_does_not_fit", "ab\x01", "ab", 4},
                    CompoundCase{"beginning_that_fills_the_limit", std::string(150, 'a'),
                                 std::string(100, 'a'), 100, false},
                    CompoundCase{"beginning_cut_inside_a_character", "\x1B$(BF|K",
                                 "日" + kUnreadable, 100, false},
                    CompoundCase{"beginning_cut_inside_an_escape", "ab\x1B$(", "ab" + kUnreadable,
                                 100, false}),
    caseName);

}  // namespace
}  // namespace kavro
