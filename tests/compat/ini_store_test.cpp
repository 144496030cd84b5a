/*
 * Checks reads and edits of INI files on the real disk: which line a lookup finds, which bytes an
 * edit may touch, and what is left after a write that fails. The parameterized suites put a small
 * text into kavro.ini in a fresh temporary folder, run one case through an IniStore and compare
 * the value read or the bytes of the whole file. The IniDocument tests do the same on text in
 * memory, where many edits share one parsed document. Refused names and failed writes are checked
 * by the exact error message and by a snapshot of the folder before and after.
 */
#include "compat/ini_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compat/ini_text.h"
#include "support/temp_folder.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// Every file under the folder with its bytes: equal snapshots before and after
// a failed write show the old file intact and no temporary file left behind.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // Keyed by relative path, so two snapshots compare equal whatever order the folder iteration
    // gives.
    std::map<std::string, std::string> files;
    // The iterator lists a link to a folder but does not go into it, and folders are entries of
    // their own, so an empty folder that appears or goes away shows too.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // is_regular_file() follows links, so a link to a file is recorded with the bytes of its
        // target. A snapshot alone therefore does not tell a link from a plain copy.
        files[name] = entry.is_regular_file() ? readFileBytes(entry.path()) : "<not a file>";
    }
    return files;
}

// Turns the name member of a case into the test's name. GoogleTest takes only letters, digits and
// underscores there, and each name must be unique within its table.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// --- Reading -------------------------------------------------------------

struct ReadCase {
    const char* name;
    // The complete bytes of the file, with line ends and any byte order mark, since these are part
    // of what is tested.
    std::string file;
    const char* section;
    const char* key;
    // Must differ from the value stored in the file, or a failed lookup would pass for a good one:
    // "d" coming back means absent, while "" means the key is there with an empty value.
    std::string defaultValue;
    std::string expected;
};

class IniReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsLikeTheWindowsCall) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    writeFileBytes(folder.path() / "kavro.ini", c.file);
    // Compares the value in full, so blanks or quotes left at its ends make the case fail.
    EXPECT_EQ(IniStore(folder.path() / "kavro.ini").read(c.section, c.key, c.defaultValue),
              c.expected);
}

// Longer than the limit by 953 bytes, so a read of it must be cut.
const std::string kLong(3000, 'x');
// Exactly as long as a read may be: what is left of kLong after the cut, and a value that must
// come back whole when it is stored as it is.
const std::string kFull(kIniValueLimit, 'x');
// The UTF-8 byte order mark. It is skipped at the very start of the text only: before a later
// "[s]" it makes that line something other than a header, so the section is not found.
const std::string kBom = "\xEF\xBB\xBF";

// The limit cases fix the order of the steps. A quoted value of 2,047 bytes takes 2,049 in the
// file and comes back whole, so the quotes go before the cut. Without a closing quote the opening
// one is part of the value and leaves room for 2,046 bytes behind it. A default is cut first and
// trimmed after: 2,040 letters, 8 blanks and an "e" are 2,049 bytes, the cut drops the "e" and one
// blank, and the trim takes the other 7. Trimming first would leave those 7 blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, IniReadTest,
    testing::Values(
        // Line ends, blank lines and white space
        ReadCase{"CrLf", "[s]\r\nk=v\r\n", "s", "k", "d", "v"},
        ReadCase{"LfOnly", "[s]\nk=v\n", "s", "k", "d", "v"},
        ReadCase{"CrOnly", "[s]\rk=v\r", "s", "k", "d", "v"},
        ReadCase{"MixedLineEnds", "[a]\r\nk=1\n[s]\rj=2\r\nk=v\n", "s", "k", "d", "v"},
        ReadCase{"NoFinalLineEnd", "[s]\nk=v", "s", "k", "d", "v"},
        ReadCase{"BlankLines", "\n\r\n[s]\n \t \n\n\rk=v\n\n", "s", "k", "d", "v"},
        ReadCase{"BlanksAroundEverything", "  [s]\t \n\t k \t= \t v w \t \n", "s", "k", "d", "v w"},
        ReadCase{"VtFfAndEofMarkTrimmed", "\v[s]\x1a\n\fk=v\f\x1a\n\x1a", "s", "k", "d", "v"},
        ReadCase{"BomSkipped", kBom + "[s]\r\nk=v", "s", "k", "d", "v"},
        ReadCase{"BomOnlyAtTheStart", "[t]\n" + kBom + "[s]\nk=v", "s", "k", "d", "d"},
        // Keys and values
        ReadCase{"ValueKeepsInnerBlanksAndEquals", "[s]\nk=a  b=c", "s", "k", "d", "a  b=c"},
        ReadCase{"EmptyValueIsNotAbsent", "[s]\nk=", "s", "k", "d", ""},
        ReadCase{"KeyWithoutEqualsReadsAsAbsent", "[s]\nk\n", "s", "k", "d", "d"},
        ReadCase{"KeyWithoutEqualsStillComesFirst", "[s]\nk\nk=2", "s", "k", "d", "d"},
        ReadCase{"KeyNameWithInnerBlank", "[s]\na b =v", "s", "a b", "d", "v"},
        ReadCase{"CommentIsNoKey", "[s]\n;k=v\n; k=w\nk=x", "s", "k", "d", "x"},
        ReadCase{"CommentCannotBeLookedUp", "[s]\n;k=v", "s", ";k", "d", "d"},
        ReadCase{"KeysAboveAnySection", "k=v\n[s]\n", "s", "k", "d", "d"},
        ReadCase{"DuplicateKeyFirstWins", "[s]\nk=1\nK=2", "s", "k", "d", "1"},
        ReadCase{"KeyMissing", "[s]\nj=1", "s", "k", "d", "d"},
        ReadCase{"SectionMissing", "[t]\nk=1", "s", "k", "d", "d"},
        ReadCase{"EmptyFile", "", "s", "k", "d", "d"},
        // Section headers
        // (the forms of one header line are in IniHeaderTest below)
        ReadCase{"BracketWithoutCloseIsAHeader", "[s]\n[x\nk=v", "x", "k", "d", "v"},
        ReadCase{"BracketWithoutCloseEndsTheSection", "[s]\n[x\nk=v", "s", "k", "d", "d"},
        ReadCase{"BracketWithoutCloseIsNoKey", "[s]\n[x=v", "s", "[x", "d", "d"},
        ReadCase{"HeaderWithEqualsIsNoKey", "[s]\n[x=v\nk=1", "x=v", "k", "d", "1"},
        ReadCase{"EmptyHeaderEndsTheSection", "[s]\n[]\nk=v", "s", "k", "d", "d"},
        ReadCase{"BlankHeaderEndsTheSection", "[s]\n[ \t]\nk=v", "s", "k", "d", "d"},
        ReadCase{"LoneBracketEndsTheSection", "[s]\n[\nk=v", "s", "k", "d", "d"},
        ReadCase{"DuplicateSectionIgnored", "[s]\nk=1\n[t]\n[S]\nk=2\nj=3", "s", "j", "d", "d"},
        ReadCase{"FirstOfDuplicateSections", "[s]\nk=1\n[t]\n[S]\nk=2", "s", "k", "d", "1"},
        ReadCase{"AsciiCaseIgnored", "[Form\\Form1]\nTop=10", "FORM\\FORM1", "TOP", "d", "10"},
        ReadCase{"OtherBytesCompareExactly", "[\xC3\x89]\nk=v", "\xC3\xA9", "k", "d", "d"},
        ReadCase{"ArgumentsTrimmed", "[s]\nk=v", " \ts ", "\tk\t", "d", "v"},
        // Quotes
        ReadCase{"DoubleQuotesStripped", "[s]\nk=\" v \"", "s", "k", "d", " v "},
        ReadCase{"SingleQuotesStripped", "[s]\nk=' v '", "s", "k", "d", " v "},
        ReadCase{"QuotesInsideBlanks", "[s]\nk=  \"v\"  ", "s", "k", "d", "v"},
        ReadCase{"OnlyOnePairStripped", "[s]\nk=\"\"v\"\"", "s", "k", "d", "\"v\""},
        ReadCase{"InnerQuoteKept", "[s]\nk=\"a\"b\"", "s", "k", "d", "a\"b"},
        ReadCase{"EmptyQuotes", "[s]\nk=''", "s", "k", "d", ""},
        ReadCase{"LoneQuote", "[s]\nk=\"", "s", "k", "d", "\""},
        ReadCase{"MismatchedQuotes", "[s]\nk=\"v'", "s", "k", "d", "\"v'"},
        ReadCase{"QuoteAtOneEndOnly", "[s]\nk=v\"", "s", "k", "d", "v\""},
        // The 2,047-byte cut
        ReadCase{"LongValueCut", "[s]\nk=" + kLong, "s", "k", "d", kFull},
        ReadCase{"FullValueKept", "[s]\nk=" + kFull, "s", "k", "d", kFull},
        ReadCase{"QuotedFullValueKept", "[s]\nk=\"" + kFull + "\"", "s", "k", "d", kFull},
        ReadCase{"QuotedValueOneShort", "[s]\nk='" + kFull.substr(1) + "'", "s", "k", "d",
                 kFull.substr(1)},
        // The closing quote lies beyond the cut: only the opening one goes.
        ReadCase{"QuotedLongValueCut", "[s]\nk=\"" + kLong + "\"", "s", "k", "d", kFull},
        ReadCase{"UnclosedLongValueKeepsQuote", "[s]\nk=\"" + kLong, "s", "k", "d",
                 "\"" + kFull.substr(1)},
        // The default
        ReadCase{"DefaultLosesTrailingBlanks", "[s]\n", "s", "k", " d \t ", " d"},
        ReadCase{"LongDefaultCut", "", "s", "k", kLong, kFull},
        ReadCase{"DefaultCutThenTrimmed", "", "s", "k", std::string(2040, 'd') + "        e",
                 std::string(2040, 'd')}),
    caseName<ReadCase>);

// A read has no way to fail: whatever is wrong with the path, the caller gets its default. Writes
// to such paths throw instead, as the IniFileTest cases show.
TEST(IniRead, MissingOrUnreadableFileGivesTheDefault) {
    TempFolder folder;
    EXPECT_EQ(IniStore(folder.path() / "none.ini").read("s", "k", "d"), "d");
    // Here the folder is missing as well as the file.
    EXPECT_EQ(IniStore(folder.path() / "none" / "kavro.ini").read("s", "k", "d"), "d");
    // A folder in place of the file: it opens, but cannot be read.
    EXPECT_EQ(IniStore(folder.path()).read("s", "k", "d"), "d");
}

// --- Editing -------------------------------------------------------------

struct EditCase {
    const char* name;
    // Mixes line ends, blanks and letter case on purpose, since the edit has to leave them alone
    // outside its own line.
    std::string before;
    const char* section;
    const char* key;
    // An empty string is not the same as null: it is a value, and turns a bare "k" line into "k=".
    const char* value;  // null deletes the key
    // The whole file after the edit. Where it equals before, the edit must find nothing to change.
    std::string after;
};

class IniEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(IniEditTest, ChangesOnlyWhatItMust) {
    const EditCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    writeFileBytes(file, c.before);
    IniStore store(file);
    if (c.value != nullptr) {
        store.write(c.section, c.key, c.value);
    } else {
        store.remove(c.section, c.key);
    }
    // Compares the bytes on the disk and not a read through the store, which would hide changed
    // blanks, quotes, letter case or line ends.
    EXPECT_EQ(readFileBytes(file), c.after);
}

// A changed line keeps its line end and the file's spelling of the key but loses its blanks and
// quotes: "  Key = 1 " becomes "Key=2". A new line ends in CR LF even in a file of lone LFs, and
// goes behind the last line of its section that is not blank. If that line has no end yet it gets
// one first: "[s]\na=1" plus b=2 gives "[s]\na=1\r\nb=2\r\n". With duplicate sections or keys,
// only the first is touched.
INSTANTIATE_TEST_SUITE_P(
    Table, IniEditTest,
    testing::Values(
        EditCase{"IntoEmptyFile", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        EditCase{"NamesTrimmed", "", " s\t", " k ", "v", "[s]\r\nk=v\r\n"},
        EditCase{"ChangeKeepsCrLineEnd", "[s]\rk=1\rj=2", "s", "k", "3", "[s]\rk=3\rj=2"},
        EditCase{"ChangeKeepsFilesSpelling", "[S]\n  Key = 1 \nj=2", "s", "KEY", "2",
                 "[S]\nKey=2\nj=2"},
        EditCase{"ChangeLastLineWithoutEnd", "[s]\nk=1", "s", "k", "2", "[s]\nk=2"},
        EditCase{"ChangeFirstOfDuplicateKeys", "[s]\nk=1\nk=2\n", "s", "k", "3", "[s]\nk=3\nk=2\n"},
        EditCase{"ChangeInFirstOfDuplicateSections", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "3",
                 "[s]\nk=3\n[s]\nk=2\n"},
        EditCase{"ValuelessKeyGetsValue", "[s]\nk\n", "s", "k", "1", "[s]\nk=1\n"},
        EditCase{"ValuelessKeyGetsEmptyValue", "[s]\nk\n", "s", "k", "", "[s]\nk=\n"},
        // A line that reads as the value written keeps its bytes, however it
        // was tidied by hand; a changed value is rewritten in place.
        EditCase{"SameValueKeepsBlanksAroundEquals", "[s]\r\nTop = 250\r\n", "s", "Top", "250",
                 "[s]\r\nTop = 250\r\n"},
        EditCase{"SameValueKeepsIndent", "[s]\r\n  Left=250\r\nj=1", "s", "Left", "250",
                 "[s]\r\n  Left=250\r\nj=1"},
        EditCase{"SameValueKeepsTrailingBlanks", "[s]\r\nk=v \t \r\n", "s", "k", "v",
                 "[s]\r\nk=v \t \r\n"},
        EditCase{"SameValueKeepsDoubleQuotes", "[s]\r\nk=\"v\"\r\n", "s", "k", "v",
                 "[s]\r\nk=\"v\"\r\n"},
        EditCase{"SameValueKeepsSingleQuotes", "[s]\r\nk = ' v '\r\n", "s", "k", " v ",
                 "[s]\r\nk = ' v '\r\n"},
        EditCase{"SameValueKeepsKeysLetterCase", "[S]\r\nTOP= 1\r\n", "s", "top", "1",
                 "[S]\r\nTOP= 1\r\n"},
        EditCase{"SameValueKeepsLoneCrAndLf", "[s]\rk = 1\nj = 2\r\n", "s", "k", "1",
                 "[s]\rk = 1\nj = 2\r\n"},
        EditCase{"SameValueOnceLineBreaksAreSpaces", "[s]\r\nk = a b\r\n", "s", "k", "a\nb",
                 "[s]\r\nk = a b\r\n"},
        EditCase{"ChangedValueRewrittenInPlace", "[s]\r\n  Top = \"250\"  \r\nj=1\r\n", "s", "top",
                 "300", "[s]\r\nTop=300\r\nj=1\r\n"},
        EditCase{"ValueOfOtherLetterCaseIsAChange", "[s]\r\nk = Hello\r\n", "s", "k", "hello",
                 "[s]\r\nk=hello\r\n"},
        EditCase{"QuotesOfTheValueItselfAreAChange", "[s]\r\nk = \"v\"\r\n", "s", "k", "\"v\"",
                 "[s]\r\nk=\"\"v\"\"\r\n"},
        EditCase{"NewKeyInFirstOfDuplicateSections", "[s]\n[s]\nk=2\n", "s", "k", "3",
                 "[s]\nk=3\r\n[s]\nk=2\n"},
        EditCase{"NewKeyBeforeBlankLines", "[s]\r\na=1\r\n\r\n \r\n[t]\r\n", "s", "b", "2",
                 "[s]\r\na=1\r\nb=2\r\n\r\n \r\n[t]\r\n"},
        EditCase{"NewKeyAfterLastLineWithoutEnd", "[s]\na=1", "s", "b", "2", "[s]\na=1\r\nb=2\r\n"},
        EditCase{"NewKeyUnderLoneHeader", "[s]", "s", "k", "v", "[s]\r\nk=v\r\n"},
        EditCase{"NewKeyBeforeTrailingBlanks", "[s]\na=1\n  ", "s", "b", "2",
                 "[s]\na=1\nb=2\r\n  "},
        EditCase{"NewSectionAfterMissingLineEnd", "[t]\nx=1", "s", "k", "v",
                 "[t]\nx=1\r\n[s]\r\nk=v\r\n"},
        EditCase{"NewSectionAfterLineEnd", "[t]\nx=1\n", "s", "k", "v", "[t]\nx=1\n[s]\r\nk=v\r\n"},
        EditCase{"NewSectionAfterBom", kBom, "s", "k", "v", kBom + "[s]\r\nk=v\r\n"},
        EditCase{"KeysAboveHeadersAreNoSection", "k=1\n", "s", "k", "v", "k=1\n[s]\r\nk=v\r\n"},
        EditCase{"NewKeyBeforeEmptyHeader", "[s]\na=1\n[]\nk=1\n", "s", "k", "v",
                 "[s]\na=1\nk=v\r\n[]\nk=1\n"},
        EditCase{"NewKeyUnderUnclosedHeaderAtTheEnd", "[t]\n[ s  ", "s", "k", "v",
                 "[t]\n[ s  \r\nk=v\r\n"},
        EditCase{"DeleteTakesLineAndLineEnd", "[s]\r\na=1\r\nk=2\r\nb=3\r\n", "s", "K", nullptr,
                 "[s]\r\na=1\r\nb=3\r\n"},
        EditCase{"DeleteLastLineWithoutEnd", "[s]\na=1\nk=2", "s", "k", nullptr, "[s]\na=1\n"},
        EditCase{"DeleteFirstOfDuplicateKeys", "[s]\nk=1\nk=2\n", "s", "k", nullptr, "[s]\nk=2\n"},
        EditCase{"DeleteValuelessKey", "[s]\nk\nj=1", "s", "k", nullptr, "[s]\nj=1"},
        EditCase{"DeleteAbsentKey", "[s]\na=1", "s", "k", nullptr, "[s]\na=1"},
        EditCase{"DeleteNeverInDuplicateSection", "[s]\n[s]\nk=1\n", "s", "k", nullptr,
                 "[s]\n[s]\nk=1\n"}),
    caseName<EditCase>);

// --- Section headers as people write them ------------------------------

// One header line in a small file. When the line names the section, a read
// finds its key, and two writes change the key in place and add one below it,
// keeping the line as it was written and adding no second section.
struct HeaderCase {
    const char* name;
    // The header line as it stands in the file, without its line end.
    std::string header;
    // Whether the line must count as the header of Form\sec1. If not, the writes have to add a
    // section of that name at the end of the file.
    bool namesTheSection;
};

class IniHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(IniHeaderTest, ReadAndWrittenInPlace) {
    const HeaderCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    // The blank line and the section behind it show where a new key lands: it must go directly
    // under Checked, not below the blank line and not into [pword].
    const std::string before =
        "; mine\r\n" + c.header + "\r\nChecked=1\r\n\r\n[pword]\r\nAsString=x\r\n";
    writeFileBytes(file, before);
    IniStore store(file);
    // The default is the opposite of the stored "1", so the result tells whether the header was
    // recognized.
    EXPECT_EQ(store.read("Form\\sec1", "Checked", "0"), c.namesTheSection ? "1" : "0");

    // Where the header does not count, this write adds the section and the next one must find it
    // under another letter case. Were it missed, the file would end with a second new section.
    store.write("Form\\sec1", "Checked", "0");
    store.write("form\\SEC1", "Added", "2");
    EXPECT_EQ(readFileBytes(file),
              c.namesTheSection ? "; mine\r\n" + c.header +
                                      "\r\nChecked=0\r\nAdded=2\r\n\r\n[pword]\r\nAsString=x\r\n"
                                : before + "[Form\\sec1]\r\nChecked=0\r\nAdded=2\r\n");
    // The section behind must still be found after both writes, whichever way they went.
    EXPECT_EQ(store.read("pword", "AsString", "d"), "x");
}

// A header starts with "[" as the first character that is not blank. Its name runs to the first
// "]", or to the end of the line if there is none, and is trimmed at both ends. So
// "[Form\sec1]old]" still names the section, while "[Form]sec1]" ends too early and "[[Form\sec1]"
// has a bracket too many in its name. Blanks inside the name count.
INSTANTIATE_TEST_SUITE_P(
    Table, IniHeaderTest,
    testing::Values(HeaderCase{"Plain", "[Form\\sec1]", true},
                    HeaderCase{"OtherLetterCase", "[FORM\\Sec1]", true},
                    HeaderCase{"Indented", " \t[Form\\sec1]", true},
                    HeaderCase{"SpacesInside", "[ Form\\sec1 ]", true},
                    HeaderCase{"OtherBlanksInside", "[\t\v\f Form\\sec1\x1a\t ]", true},
                    HeaderCase{"NoClosingBracket", "[Form\\sec1   ", true},
                    HeaderCase{"NoClosingBracketBlanksAround", "[ \tForm\\sec1\t", true},
                    HeaderCase{"FirstClosingBracketEnds", "[Form\\sec1]old]", true},
                    HeaderCase{"BlanksThenSecondBracket", "[ Form\\sec1 ] ]", true},
                    HeaderCase{"CommentAfterHeader", "[Form\\sec1] ; the sec mode", true},
                    HeaderCase{"BlankInsideTheName", "[Form\\ sec1]", false},
                    HeaderCase{"CutByAnEarlierBracket", "[Form]sec1]", false},
                    HeaderCase{"SecondOpeningBracket", "[[Form\\sec1]", false},
                    HeaderCase{"TextBeforeTheBracket", "x[Form\\sec1]", false},
                    HeaderCase{"CommentedOut", ";[Form\\sec1]", false}),
    caseName<HeaderCase>);

TEST(IniHeader, UnusualHeaderTakesNoDuplicateBehindIt) {
    // Only the first section of a name counts, whichever form its header has.
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    // Both headers name the same section, the first one without a closing bracket. If that form
    // were not recognized, the read would give 2 and the write would change the second section.
    writeFileBytes(file, "[ Form\\sec1\r\nChecked=1\r\n[Form\\sec1]\r\nChecked=2\r\n");
    IniStore store(file);
    EXPECT_EQ(store.read("Form\\sec1", "Checked", "d"), "1");
    store.write("Form\\sec1", "Checked", "0");
    EXPECT_EQ(readFileBytes(file), "[ Form\\sec1\r\nChecked=0\r\n[Form\\sec1]\r\nChecked=2\r\n");
}

// --- One document, many edits --------------------------------------------

TEST(IniDocument, EditsGiveTheBytesOfTheSameEditsOneByOne) {
    // A line ending in a lone CR before a blank line of a lone LF: once the
    // key between them goes, a reader of the file sees one CR LF there, and
    // the new key must go after it as it would in the file.
    const std::string text = "[s]\r\na=1\rk=2\n\n[t]\nd=1\nD=2\n";
    // Lives through all the edits below, so its view of the lines has to be kept up to date by
    // each edit.
    IniDocument document(text);
    // The text as a file would hold it if every edit were read, made and written on its own.
    std::string oneByOne = text;
    // Runs the edit twice, on the long-lived document and on a fresh parse, so the expectations
    // inside each edit check the returned flag for both. A stale view of the lines shows at the
    // first edit after which the two texts differ.
    const auto both = [&](auto edit) {
        edit(document);
        IniDocument fresh(oneByOne);
        edit(fresh);
        oneByOne = fresh.text();
        EXPECT_EQ(document.text(), oneByOne);
    };
    // Taking out "k=2\n" leaves "a=1\r" directly before the "\n" of the blank line. Together they
    // now read as one CR LF, and the blank line is gone.
    both([](IniDocument& d) { EXPECT_TRUE(d.remove("s", "k")); });
    // Has to land behind that joined CR LF. A document that still saw two lines would put the key
    // between the CR and the LF.
    both([](IniDocument& d) { EXPECT_TRUE(d.write("S", "b", "2")); });
    // With "d=1" gone, the duplicate "D=2" becomes the first key of that name, and later lookups
    // must find it.
    both([](IniDocument& d) { EXPECT_TRUE(d.remove("t", "d")); });
    // Finds "D=2", which already reads as 2, so nothing changes and the result is false.
    both([](IniDocument& d) { EXPECT_FALSE(d.write("t", "d", "2")); });
    // Adds a section at the end. The blanks around v need quotes in the text, and the next write
    // has to drop them again.
    both([](IniDocument& d) { EXPECT_TRUE(d.write("u", "k", " v ")); });
    both([](IniDocument& d) { EXPECT_TRUE(d.write("u", "k", "w")); });
    both([](IniDocument& d) { EXPECT_FALSE(d.remove("u", "absent")); });
    EXPECT_EQ(document.text(), "[s]\r\na=1\r\nb=2\r\n[t]\nD=2\n[u]\r\nk=w\r\n");
    EXPECT_EQ(document.read("t", "d", "x"), "2");

    // A copy is a document of its own.
    IniDocument copy = document;
    // If the copy still shared lines with the original, this write would show in both; the
    // original must go on reading 1.
    copy.write("s", "a", "9");
    EXPECT_EQ(document.read("s", "a", "x"), "1");
    EXPECT_EQ(copy.read("s", "a", "x"), "9");
}

TEST(IniDocument, RefusedNamesAreAnErrorAndChangeNothing) {
    // The comment line holds just what a lookup of ";k" would wrongly match.
    IniDocument document("[s]\n;k=v\n");
    // The document throws std::invalid_argument for a bad name. The store reports the same problem
    // as an IniFileError with the path in its message.
    EXPECT_THROW(document.write("s", ";k", "w"), std::invalid_argument);
    EXPECT_THROW(document.write("a]b", "k", "w"), std::invalid_argument);
    // Removing a refused name is no error at this level: it counts as absent. IniStore::remove()
    // does throw for it.
    EXPECT_FALSE(document.remove("s", ";k"));
    EXPECT_EQ(document.text(), "[s]\n;k=v\n");
}

TEST(IniEdit, HandEditedFileKeepsEveryOtherByte) {
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    // Edits a copy, so the test data stays as it is for the next run.
    fs::copy_file(fs::path(KAVRO_INI_TEST_DATA) / "hand_edited.ini", file);
    IniStore store(file);
    // Stops here if the data file does not hold what the edits below expect, as a byte comparison
    // would then say little about the edits.
    ASSERT_EQ(store.read("Form\\Form1", "Top", "d"), "10");
    ASSERT_EQ(store.read("Other Tool", "path", "d"), "C:\\Program Files");

    // The IniBatch test of the same data makes these edits in the same order and compares with the
    // same expected file, so a change to one list or to the data needs the other list changed too.
    store.write("form\\form1", "TOP", "15");
    store.write("Form\\Form1", "Height", "200");
    store.remove("Form\\Form1", "left");
    store.write("Other Tool", "New", "x");
    // A key that is not there: the delete must leave no trace in the expected bytes.
    store.remove("Other Tool", "missing");
    store.write("Main", "Word", "  spaced ");
    store.write("Form\\sec1", "Checked", "1");

    EXPECT_EQ(readFileBytes(file),
              readFileBytes(fs::path(KAVRO_INI_TEST_DATA) / "hand_edited_expected.ini"));
}

TEST(IniEdit, EveryAccessSeesTheFileAsItIsNow) {
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    // One store is kept for the whole test while the file changes behind it.
    IniStore store(file);
    store.write("s", "a", "1");
    // Plays the part of another program that rewrites the file between two calls.
    writeFileBytes(file, "[s]\na=2\nb=3\n");
    EXPECT_EQ(store.read("s", "a", "d"), "2");
    // Must start from the text now on the disk. Written from what the store saw at its first
    // write, the file would lose b=3 and get a=1 back.
    store.write("s", "c", "4");
    EXPECT_EQ(readFileBytes(file), "[s]\na=2\nb=3\nc=4\r\n");
}

TEST(IniEdit, NoChangeLeavesTheFileAlone) {
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    IniStore store(file);
    // Deleting from a file that does not exist must not create an empty one.
    store.remove("s", "k");
    EXPECT_FALSE(fs::exists(file));

    store.write("s", "k", "v");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    store.remove("s", "absent");
    store.remove("absent", "k");
    // Matches the stored line in all but letter case and has the same value, so it is no change
    // and must not cause a rewrite.
    store.write("S", "K", "v");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // Every rewrite renames a new file into place, so the inode would differ.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// --- Values and names that could break the file ----------------------------

struct HostileCase {
    const char* name;
    // A std::string, because one value holds a NUL that a plain C string would end at.
    std::string value;
    std::string stored;    // the text after "Word="
    std::string readBack;  // what the next read gives
};

class IniHostileValueTest : public testing::TestWithParam<HostileCase> {};

TEST_P(IniHostileValueTest, ReadsBackAndAddsNothing) {
    const HostileCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    // The key exists already, so each case goes through the replacement of a line and not the
    // adding of one.
    writeFileBytes(file, "[Main]\r\nWord=old\r\n");
    IniStore store(file);
    store.write("Main", "Word", c.value);

    EXPECT_EQ(store.read("Main", "Word", "default"), c.readBack);
    const std::string text = readFileBytes(file);
    // Comparing the whole file also shows that no line was added before or after the value.
    EXPECT_EQ(text, "[Main]\r\nWord=" + c.stored + "\r\n");
    // The file is parsed again because what matters is how a reader divides it: a value that broke
    // out of its line would raise one of these counts.
    int sections = 0;
    int keys = 0;
    for (const IniLine& line : parseIniLines(text)) {
        sections += line.kind == IniLine::Kind::Section;
        keys += line.kind == IniLine::Kind::Key;
    }
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(keys, 1);
    // The name that the InjectedSection case tries to smuggle in. Had its line breaks been kept,
    // this would read 1.
    EXPECT_EQ(store.read("Form\\sec1", "Checked", "none"), "none");
}

// As long as the limit allows and in need of quotes for its leading blank: 2,049 bytes stand in
// the file, and all 2,047 must come back.
const std::string kSpacedFull = " " + std::string(kIniValueLimit - 1, 'x');

// CR, LF and NUL each turn into one space, and only then is it decided whether the value needs
// quotes: "x\r\n" becomes x and two spaces, which a read would trim, so it is stored in quotes.
// Quotes are also put around a value that has a matching pair itself, since a read strips one
// pair. A lone or mismatched quote is not stripped and is stored as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, IniHostileValueTest,
    testing::Values(HostileCase{"Plain", "hello world", "hello world", "hello world"},
                    HostileCase{"Empty", "", "", ""},
                    HostileCase{"BlankEnds", "  x ", "\"  x \"", "  x "},
                    HostileCase{"Tabs", "\tx\t", "\"\tx\t\"", "\tx\t"},
                    HostileCase{"OnlyBlanks", "   ", "\"   \"", "   "},
                    HostileCase{"EofMarkAtEnd", "x\x1a", "\"x\x1a\"", "x\x1a"},
                    HostileCase{"DoubleQuoted", "\"x\"", "\"\"x\"\"", "\"x\""},
                    HostileCase{"SingleQuoted", "'x'", "\"'x'\"", "'x'"},
                    HostileCase{"TwoQuotes", "\"\"", "\"\"\"\"", "\"\""},
                    HostileCase{"LoneQuote", "\"", "\"", "\""},
                    HostileCase{"MismatchedQuotes", "\"x'", "\"x'", "\"x'"},
                    HostileCase{"LooksLikeLines", "[s] ;c a=b", "[s] ;c a=b", "[s] ;c a=b"},
                    HostileCase{"InjectedSection", "x\r\n[Form\\sec1]\r\nChecked=1",
                                "x  [Form\\sec1]  Checked=1", "x  [Form\\sec1]  Checked=1"},
                    HostileCase{"TrailingLineBreak", "x\r\n", "\"x  \"", "x  "},
                    HostileCase{"LeadingLineBreak", "\n[s]", "\" [s]\"", " [s]"},
                    HostileCase{"LoneCr", "a\rb", "a b", "a b"},
                    HostileCase{"Nul", std::string("a\0b", 3), "a b", "a b"},
                    HostileCase{"LongestQuoted", kSpacedFull, "\"" + kSpacedFull + "\"",
                                kSpacedFull}),
    caseName<HostileCase>);

struct NameCase {
    const char* name;
    // The names are passed on with their exact length, so that a NUL inside them reaches the
    // check.
    std::string section;
    std::string key;
    // What follows the path in the error message. It names the section or the key, so a caller can
    // tell which of the two was refused.
    const char* reason;
};

class IniRefusedNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(IniRefusedNameTest, WritesNothingAndReadsTheDefault) {
    const NameCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.path() / "kavro.ini";
    // Lines that a careless lookup of these names would find.
    writeFileBytes(file, "[s]\n;k=v\n[k=v\n[a]b]\nk=v\n[]\nk=v\n");
    // Taken after the file is written and before the store is used, so any difference later comes
    // from the calls below.
    const auto before = snapshot(folder.path());
    IniStore store(file);
    const std::string message = "Unable to write to " + file.string() + ": " + c.reason;
    try {
        store.write(c.section, c.key, "new");
        // Reached only when nothing was thrown. It records a failure and goes on, so the checks
        // below still show what happened to the file.
        ADD_FAILURE() << "Write accepted the names";
    } catch (const IniFileError& error) {
        EXPECT_EQ(error.what(), message);
    }
    try {
        // A delete refuses the same names with the same words, although it would add nothing to
        // the file.
        store.remove(c.section, c.key);
        ADD_FAILURE() << "Delete accepted the names";
    } catch (const IniFileError& error) {
        EXPECT_EQ(error.what(), message);
    }
    // Reading such a name is not an error: it gives the default, even though lines like ";k=v",
    // "[a]b]" and "[]" are in the file.
    EXPECT_EQ(store.read(c.section, c.key, "d"), "d");
    EXPECT_EQ(snapshot(folder.path()), before);
}

// Each of these names would read back as something else. "[a]b]" is a header for a, and "k=v=new"
// is the key k with the value "v=new". Names are trimmed before the check, so a name of blanks
// alone counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Table, IniRefusedNameTest,
    testing::Values(
        NameCase{"EmptySection", " ", "k", "the section name is empty"},
        NameCase{"SectionWithBracket", "a]b", "k", "the section name holds \"]\""},
        NameCase{"SectionWithLf", "a\nb", "k", "the section name holds a line break or NUL"},
        NameCase{"SectionWithCr", "a\rb", "k", "the section name holds a line break or NUL"},
        NameCase{"SectionWithNul", std::string("s\0t", 3), "k",
                 "the section name holds a line break or NUL"},
        NameCase{"EmptyKey", "s", "\t", "the key name is empty"},
        NameCase{"KeyWithEquals", "s", "k=v", "the key name holds \"=\""},
        NameCase{"KeyLikeHeader", "s", "[k",
                 "the key name starts with \"[\", like a section header"},
        NameCase{"KeyLikeComment", "s", ";k", "the key name starts with \";\", like a comment"},
        NameCase{"KeyWithLf", "s", "k\nx", "the key name holds a line break or NUL"},
        NameCase{"KeyWithNul", "s", std::string("k\0", 2) + "x",
                 "the key name holds a line break or NUL"}),
    caseName<NameCase>);

// --- Failures and the file's identity ------------------------------------

class IniFileTest : public testing::Test {
  protected:
    // The write must fail with the message and leave every file as it was,
    // with no temporary file behind.
    void expectFailedWrite(const fs::path& file, const std::string& reason) {
        // Covers the whole folder and not just the file, so that a temporary file left beside it
        // is noticed.
        const auto before = snapshot(m_folder.path());
        try {
            IniStore(file).write("Main", "Word", "new");
            ADD_FAILURE() << "the write succeeded";
        } catch (const IniFileError& error) {
            // The full message is compared, so the path has to appear exactly as the caller gave
            // it.
            EXPECT_EQ(error.what(), "Unable to write to " + file.string() + ": " + reason);
        }
        EXPECT_EQ(snapshot(m_folder.path()), before);
    }

    // Must stay declared before m_file: members are initialized in the order of their declaration,
    // and m_file is built from this folder's path.
    TempFolder m_folder;
    const fs::path m_file = m_folder.path() / "kavro.ini";
    // Begins with a comment, which a write that rebuilt the file from its keys alone would lose.
    const std::string m_old = "; mine\r\n[Main]\r\nWord=old\r\n";
};

// Root could write there, but a folder without write bits is kept from root too.
TEST_F(IniFileTest, ReadOnlyFolder) {
    writeFileBytes(m_file, m_old);
    // Done after the file is written, because an ordinary user could not create it in a folder
    // without write permission. The execute bit stays, as nothing inside could be reached without
    // it.
    fs::permissions(m_folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    expectFailedWrite(m_file, "its folder is read-only");
}

TEST_F(IniFileTest, MissingFolder) {
    // The store does not create missing folders. The snapshot would show one named "none".
    expectFailedWrite(m_folder.path() / "none" / "kavro.ini", "No such file or directory");
}

TEST_F(IniFileTest, UnreadableFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    writeFileBytes(m_file, m_old);
    // The folder still allows a rename over the file, so the write itself would work. It must be
    // refused because the old lines cannot be read and would be lost.
    fs::permissions(m_file, fs::perms::none);
    expectFailedWrite(m_file, "Permission denied");
}

TEST_F(IniFileTest, FolderInPlaceOfTheFile) {
    // The snapshot lists this folder as an entry, so replacing or removing it would be noticed.
    fs::create_directory(m_file);
    expectFailedWrite(m_file, "Is a directory");
}

TEST_F(IniFileTest, FileSizeLimitStopsTheWrite) {
    writeFileBytes(m_file, m_old);
    const auto before = snapshot(m_folder.path());
    // In a child, so the limit stays there. With SIGXFSZ ignored, the write
    // past the limit fails with EFBIG, as a full disk fails with ENOSPC.
    const auto writeOverLimit = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The soft limit as it was before, whatever its value, kept so that it can be put back.
        const rlim_t unlimited = limit.rlim_cur;
        // Only the soft limit is lowered, as a process without privileges may raise that again up
        // to the hard one. The old text has 26 bytes, so the limit is 34, while the new text needs
        // 123: the write has to stop partway.
        limit.rlim_cur = m_old.size() + 8;
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            IniStore(m_file).write("Main", "Word", std::string(100, 'n'));
        } catch (const IniFileError& error) {
            // The limit would cut the message too, as the test reads it from a file.
            limit.rlim_cur = unlimited;
            setrlimit(RLIMIT_FSIZE, &limit);
            // EXPECT_EXIT matches its pattern against what the child prints to stderr, so the
            // message has to go there.
            std::fputs(error.what(), stderr);
            // Ends the child at once, without the exit handlers and static destructors it shares
            // with the test process.
            std::_Exit(0);
        }
        // Reached when the write was accepted in spite of the limit. The code 1 makes the
        // expectation below fail.
        std::_Exit(1);
    };
    // Both the exit code and the message must match. The text is a pattern: ".*" stands for the
    // temporary folder, and the dot in the file name is escaped.
    EXPECT_EXIT(writeOverLimit(), testing::ExitedWithCode(0),
                "Unable to write to .*/kavro\\.ini: File too large");
    // The child worked in this same folder on the disk, so a half-written temporary file of its
    // own would show up here.
    EXPECT_EQ(snapshot(m_folder.path()), before);
}

TEST_F(IniFileTest, PermissionsKept) {
    using fs::perms;
    // A umask that gives neither mode below by itself.
    const mode_t saved = ::umask(002);
    writeFileBytes(m_file, m_old);
    // Mode 0640. Under this umask a file created with 0666 gets 0664, so the replacement has 0640
    // only if the mode is carried over from the old file.
    fs::permissions(m_file, perms::owner_read | perms::owner_write | perms::group_read);
    IniStore(m_file).write("Main", "Word", "new");
    // There is no old file to take a mode from, so the result must be the usual 0666 less the
    // umask, 0664. A private mode left from a temporary file would show here.
    IniStore(m_folder.path() / "new.ini").write("Main", "Word", "new");
    ::umask(saved);

    EXPECT_EQ(fs::status(m_file).permissions(),
              perms::owner_read | perms::owner_write | perms::group_read);
    EXPECT_EQ(fs::status(m_folder.path() / "new.ini").permissions(),
              perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                  perms::others_read);
}

TEST_F(IniFileTest, SymbolicLinkKeptAndItsTargetReplaced) {
    fs::create_directory(m_folder.path() / "real");
    writeFileBytes(m_folder.path() / "real" / "kavro.ini", m_old);
    // The target is relative and so counts from the folder of the link. Taken from the working
    // directory, it would point elsewhere.
    fs::create_symlink("real/kavro.ini", m_file);
    // A link to a file not there yet: the file is created where it points.
    fs::create_symlink("real/new.ini", m_folder.path() / "new.ini");

    IniStore(m_file).write("Main", "Word", "new");
    IniStore(m_folder.path() / "new.ini").write("Main", "Word", "new");

    // A rename onto the link's own path would have put a regular file there, and read_symlink
    // would throw.
    EXPECT_EQ(fs::read_symlink(m_file), "real/kavro.ini");
    EXPECT_EQ(fs::read_symlink(m_folder.path() / "new.ini"), "real/new.ini");
    EXPECT_EQ(readFileBytes(m_folder.path() / "real" / "kavro.ini"),
              "; mine\r\n[Main]\r\nWord=new\r\n");
    // The target did not exist, so the file holds just the new section and key.
    EXPECT_EQ(readFileBytes(m_folder.path() / "real" / "new.ini"), "[Main]\r\nWord=new\r\n");
    // A sixth entry would be a temporary file left in either folder.
    EXPECT_EQ(snapshot(m_folder.path()).size(), 5u);  // two links, a folder, two files
}

}  // namespace
}  // namespace kavro
