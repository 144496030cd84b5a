/*
 * Runs tables of cases through three functions that cut text to a byte limit: one takes UTF-8, one
 * turns Latin-1 into UTF-8, and one takes bytes that may be either. Each row is a struct that a
 * parameterized test hands to its function, comparing the returned bytes with the expected ones.
 * The limits count bytes of UTF-8, not characters, so many rows use a run of ASCII letters to
 * place a multi-byte character just before, across or after byte 100.
 */
#include "platform/utf8_prefix.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace kavro {
namespace {

struct PrefixCase {
    const char* name;
    std::string text;
    // Counted in bytes: "ééé" has 6, and a limit of 5 leaves "éé" with 4, because the fifth byte
    // would be half a character.
    std::size_t limit;
    std::string expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as the struct.
void PrintTo(const PrefixCase& c, std::ostream* out) { *out << c.name; }

// Filler whose byte count equals its character count: letterAs(98) + "é" is exactly 100 bytes,
// while letterAs(99) + "é" is 101 and has the limit of 100 inside the character.
std::string letterAs(std::size_t count) { return std::string(count, 'a'); }

class Utf8PrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(Utf8PrefixTest, CutsBeforeASplitCharacterOnly) {
    const PrefixCase& c = GetParam();
    // String equality covers the length and each byte, so a leftover half character fails, and so
    // does a stray byte dropped by mistake.
    EXPECT_EQ(utf8Prefix(c.text, c.limit), c.expected);
}

// "é" is C3 A9, "€" E2 82 AC, "😀" F0 9F 98 80.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8PrefixTest,
    testing::Values(
        PrefixCase{"empty", "", 100, ""}, PrefixCase{"zero limit", "abc", 0, ""},
        PrefixCase{"shorter than the limit", "Kavro", 100, "Kavro"},
        PrefixCase{"exactly the limit", letterAs(100), 100, letterAs(100)},
        PrefixCase{"ascii longer than the limit", letterAs(150), 100, letterAs(100)},
        PrefixCase{"whole multi-byte text within the limit", letterAs(98) + "é", 100,
                   letterAs(98) + "é"},
        PrefixCase{"two-byte character ends at the limit", letterAs(98) + "é" + "b", 100,
                   letterAs(98) + "é"},
        PrefixCase{"two-byte character straddles", letterAs(99) + "é", 100, letterAs(99)},
        PrefixCase{"three-byte character, one byte kept", letterAs(99) + "€", 100, letterAs(99)},
        PrefixCase{"three-byte character, two bytes kept", letterAs(98) + "€", 100, letterAs(98)},
        PrefixCase{"three-byte character ends at the limit", letterAs(97) + "€" + "b", 100,
                   letterAs(97) + "€"},
        PrefixCase{"four-byte character, one byte kept", letterAs(99) + "😀", 100, letterAs(99)},
        PrefixCase{"four-byte character, three bytes kept", letterAs(97) + "😀", 100, letterAs(97)},
        PrefixCase{"four-byte character ends at the limit", letterAs(96) + "😀" + "b", 100,
                   letterAs(96) + "😀"},
        PrefixCase{"only multi-byte characters", "ééé", 5, "éé"},
        PrefixCase{"character larger than the limit", "😀", 3, ""},
        // Bytes that are no character are kept as they are.
        PrefixCase{"stray continuation bytes", letterAs(98) + "\x80\x80\x80", 100,
                   letterAs(98) + "\x80\x80"},
        PrefixCase{"lead byte not followed by its continuation",
                   letterAs(99) + "\xC3"
                                  "b",
                   100, letterAs(99) + "\xC3"},
        PrefixCase{"lead byte at the very end", letterAs(99) + "\xE2\x82", 100,
                   letterAs(99) + "\xE2"},
        PrefixCase{"lead byte after a complete character",
                   letterAs(97) + "é\xC3"
                                  "b",
                   100, letterAs(97) + "é\xC3"},
        PrefixCase{"invalid byte 0xFF", letterAs(99) + "\xFF\x80", 100, letterAs(99) + "\xFF"},
        PrefixCase{"five continuation bytes in a row", "\x80\x80\x80\x80\x80", 4,
                   "\x80\x80\x80\x80"},
        PrefixCase{"character after a stray continuation",
                   "\x80"
                   "é",
                   2, "\x80"}));

struct Latin1Case {
    const char* name;
    std::string latin1;
    // Applies to the UTF-8 output, not to the input: 99 letters and \xE9 are 100 bytes of Latin-1
    // but would need 101 in UTF-8, so the last character is left out whole.
    std::size_t limit;
    std::string expected;
};

void PrintTo(const Latin1Case& c, std::ostream* out) { *out << c.name; }

class Latin1ToUtf8PrefixTest : public testing::TestWithParam<Latin1Case> {};

TEST_P(Latin1ToUtf8PrefixTest, WritesWholeCharactersWithinTheLimit) {
    const Latin1Case& c = GetParam();
    EXPECT_EQ(latin1ToUtf8Prefix(c.latin1, c.limit), c.expected);
}

// Latin-1 bytes from 0x80 up become two bytes each, so the 7 bytes of "caf\xE9 \xA0\xFF" grow to
// 10.
INSTANTIATE_TEST_SUITE_P(
    Table, Latin1ToUtf8PrefixTest,
    testing::Values(Latin1Case{"empty", "", 100, ""}, Latin1Case{"ascii", "Kavro", 100, "Kavro"},
                    Latin1Case{"upper half", "caf\xE9 \xA0\xFF", 100, "café \u00A0ÿ"},
                    Latin1Case{"ascii cut", letterAs(150), 100, letterAs(100)},
                    Latin1Case{"two-byte character would pass the limit", letterAs(99) + "\xE9",
                               100, letterAs(99)},
                    Latin1Case{"two-byte character ends at the limit",
                               letterAs(98) + "\xE9"
                                              "b",
                               100, letterAs(98) + "é"}));

struct UntypedCase {
    const char* name;
    std::string bytes;
    std::string expected;
    bool whole = true;
};

void PrintTo(const UntypedCase& c, std::ostream* out) { *out << c.name; }

class Utf8OrLatin1PrefixTest : public testing::TestWithParam<UntypedCase> {};

TEST_P(Utf8OrLatin1PrefixTest, ReadsLatin1WhereTheBytesAreNoUtf8) {
    const UntypedCase& c = GetParam();
    EXPECT_EQ(utf8OrLatin1Prefix(c.bytes, 100, c.whole), c.expected);
}

// Some rows have the bit pattern of UTF-8 but are forbidden by it: C0 AF is a long form of U+002F,
// ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000. They fall back to
// Latin-1, one character a byte, so ED A0 80 yields three characters.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8OrLatin1PrefixTest,
    testing::Values(
        UntypedCase{"ascii", "Kavro", "Kavro"},
        UntypedCase{"utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "café € 😀"},
        UntypedCase{"latin1", "caf\xE9", "café"},
        // Only the beginning of a longer text may have been fetched.
        UntypedCase{"utf8_cut_where_a_beginning_ends", letterAs(102) + "\xE2\x82", letterAs(100),
                    false},
        UntypedCase{"beginning_shorter_than_the_limit_cut_in_a_character", "ab\xE2\x82", "ab",
                    false},
        UntypedCase{"whole_text_ending_like_a_cut_character", "ab\xE2\x82", "abâ\u0082"},
        UntypedCase{"utf8_cut_far_past_the_limit", letterAs(150) + "\xC3", letterAs(100), false},
        UntypedCase{"overlong_form", "\xC0\xAF", "À¯"},
        UntypedCase{"surrogate", "\xED\xA0\x80", "í\u00A0\u0080"},
        UntypedCase{"past_the_last_character", "\xF4\x90\x80\x80", "ô\u0090\u0080\u0080"},
        UntypedCase{"lead_byte_before_ascii",
                    "\xC3"
                    "a",
                    "Ãa"}));

}  // namespace
}  // namespace kavro
