/*
 * Exercises RegistryStore, which keeps keys and values in a text file in the regedit export
 * format, against real files in a temporary folder. Most tests share a fixture whose store points
 * at a file that does not exist yet; they change it through the store or plant bytes with Put,
 * then compare what the store reads with the raw bytes from Slurp. Tables cover values that must
 * survive a round trip and damaged files whose unreadable lines must outlive a rewrite. The last
 * tests turn to the file system: failed writes, modes, symlinks and a path that cannot be read.
 */
#include "settings/registry_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "settings/reg_text.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// Opens in binary mode, so that CR LF and zero bytes arrive as they are on disk. A missing file
// gives an empty string, not an error.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, or creates the file; the parent folder has to exist. The temporary
// stream is closed at the end of the statement, so the bytes are on file before the store reads
// them.
void Put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The order of a directory_iterator is unspecified and the names are not sorted, so the tests
// compare with a list of one name. A leftover temporary file would show up as a second.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The message of the ERegistryException the call throws, "" when it throws none.
std::string ErrorOf(const std::function<void()>& call) {
    // Other exception types pass through and fail the test, so a comparison with a message also
    // pins the type thrown.
    try {
        call();
    } catch (const ERegistryException& error) {
        return error.what();
    }
    return "";
}

// The bytes wrap at 256: Counting(300) gives 0 to 255 and then 0 to 43.
std::vector<std::uint8_t> Counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

// Text fills the text of a RegValue and Data its bytes; each leaves the other member empty.
RegValue Text(RegType type, std::string text) { return RegValue{type, std::move(text), {}}; }
RegValue Data(RegType type, std::vector<std::uint8_t> bytes) {
    return RegValue{type, {}, std::move(bytes)};
}

// A fresh folder per test, removed afterwards with all in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kavro-registry-XXXXXX").string();
        // mkdtemp overwrites the X characters in place with the name it picked, so it needs a
        // writable buffer and not a literal.
        Path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // The overload with an error code does not report a failed removal by throwing, which in a
        // destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(Path_, ignored);
    }
    const fs::path& Path() const { return Path_; }

  private:
    fs::path Path_;
};

// The order of the members matters: File takes its path from Folder, and Store takes File. They
// are destroyed in reverse, so the folder goes last. No registry file is created here; a test
// starts without one.
class RegistryStoreTest : public testing::Test {
  protected:
    ScratchFolder Folder;
    fs::path File = Folder.Path() / "registry.reg";
    RegistryStore Store{File};
};

TEST_F(RegistryStoreTest, WritesTheFileAsRegeditWouldByteForByte) {
    Store.WriteString("Software\\Kavro", "", "Kavro");
    Store.WriteString("Software\\Kavro\\Form", "Caption", "say \"hi\" C:\\");
    Store.WriteExpandString("Software\\Kavro\\Form", "Folder", "%A%");
    // A line break would end the quoted form, so this text is expected as hex(1), in UTF-16LE with
    // a closing zero unit: 61,00 is "a", 0d,00 and 0a,00 are the break, 62,00 is "b" and 00,00
    // ends it.
    Store.WriteString("Software\\Kavro\\Form", "Lines", "a\r\nb");
    // The bytes of a DWord are little-endian while its text is a plain number: 2a 00 00 00 is
    // written as 0000002a.
    Store.WriteValue("Software\\Kavro\\Form", "Count", Data(RegType::DWord, {0x2a, 0, 0, 0}));
    // Thirty bytes are too many for one line. The first line takes 22 of them, 00 to 15, and ends
    // in a comma and a backslash; the other 8 follow after two spaces.
    Store.WriteBinary("Software\\Kavro\\Form\\HotKey5", "Data", Counting(30));
    Store.WriteValue("Software\\Kavro\\Form\\HotKey5", "Nothing", Data(RegType::None, {}));
    // A key without values still gets a header, as nothing else in the file would show that it
    // exists.
    Store.CreateKey("Software\\Kavro\\Empty");

    EXPECT_EQ(
        Slurp(File),
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Kavro]\r\n"
        "@=\"Kavro\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Kavro\\Form]\r\n"
        "\"Caption\"=\"say \\\"hi\\\" C:\\\\\"\r\n"
        "\"Folder\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        "\"Lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
        "\"Count\"=dword:0000002a\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Kavro\\Form\\HotKey5]\r\n"
        "\"Data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
        "  16,17,18,19,1a,1b,1c,1d\r\n"
        "\"Nothing\"=hex(0):\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Kavro\\Empty]\r\n"
        "\r\n");
}

// The name is that of the value, not of the key; an empty one addresses the default value, which
// the file writes as a bare @.
struct RoundTripCase {
    const char* label;
    std::string name;
    RegValue value;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RoundTripTest : public RegistryStoreTest,
                      public testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, ReadsBackWhatWasWrittenAndRewritesTheSameText) {
    const RoundTripCase& c = GetParam();
    Store.WriteValue("Software\\Kavro", c.name, c.value);

    // A new store on the same file makes sure that the value comes from disk and not from anything
    // the writing store might remember.
    EXPECT_EQ(RegistryStore(File).ReadValue("Software\\Kavro", c.name), c.value);
    const std::string text = Slurp(File);
    // Parsing the store's own output and formatting it again must give the same bytes, or files
    // would drift with each rewrite.
    EXPECT_EQ(FormatRegText(ParseRegText(text)), text);
}

// Longer than the 78 characters at which the byte-for-byte test expects a hex line to break, so
// the name uses up the first line before any data.
const std::string kLongName(90, 'n');

// Values have to come back exactly, even where they do not fit their type: ShortDWord keeps its
// two bytes and is not padded to four, and strings that are not valid UTF-8 keep their stray
// bytes. MultiString and QWord cast the numbers 7 and 11 to RegType, so types the store has no
// text form for must survive as raw bytes under their number.
INSTANTIATE_TEST_SUITE_P(
    Types, RoundTripTest,
    testing::Values(
        RoundTripCase{"EmptyString", "v", Text(RegType::String, "")},
        RoundTripCase{"QuotesAndBackslashes", "v",
                      Text(RegType::String, "\"quoted\" \\\" C:\\dir\\")},
        RoundTripCase{"NonAscii", "v",
                      Text(RegType::String,
                           "Gr\xC3\xBC\xC3\x9F"
                           "e \xF0\x9D\x84\x9E")},
        RoundTripCase{"NotUtf8", "v", Text(RegType::String, "\xFF\xFE\xC3")},
        // Line breaks force the hex(1) form: a surrogate pair and a stray byte go through UTF-16.
        RoundTripCase{"LineBreakAndNonAscii", "v",
                      Text(RegType::String, "one\ntwo \xF0\x9D\x84\x9E \xFF\xED\xB2\x80")},
        RoundTripCase{"Nul", "v", Text(RegType::String, "a\0b\0"s)},
        RoundTripCase{"ExpandString", "v", Text(RegType::ExpandString, "%HOME%\\bin")},
        RoundTripCase{"EmptyExpandString", "v", Text(RegType::ExpandString, "")},
        RoundTripCase{"ExpandStringNotUtf8", "v", Text(RegType::ExpandString, "\xC3(")},
        RoundTripCase{"EmptyBinary", "v", Data(RegType::Binary, {})},
        RoundTripCase{"OneByte", "v", Data(RegType::Binary, {0xFF})},
        RoundTripCase{"LongBinary", "v", Data(RegType::Binary, Counting(300))},
        RoundTripCase{"LongNameWrapsAtOnce", kLongName, Data(RegType::Binary, Counting(40))},
        RoundTripCase{"None", "v", Data(RegType::None, {1, 2})},
        RoundTripCase{"DWord", "v", Data(RegType::DWord, {0x78, 0x56, 0x34, 0x12})},
        RoundTripCase{"ShortDWord", "v", Data(RegType::DWord, {1, 2})},
        RoundTripCase{"MultiString", "v",
                      Data(static_cast<RegType>(7), {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
        RoundTripCase{"QWord", "v", Data(static_cast<RegType>(11), Counting(8))},
        RoundTripCase{"DefaultValue", "", Text(RegType::String, "default")}),
    [](const testing::TestParamInfo<RoundTripCase>& param) { return param.param.label; });

// As regedit exports it, apart from the encoding: the same text is read as UTF-8 with LF line
// ends and as UTF-16LE with BOM and CR LF.
#define KAVRO_REGEDIT_EXPORT                                                                 \
    "Windows Registry Editor Version 5.00\n"                                                 \
    "\n"                                                                                     \
    "[HKEY_CURRENT_USER\\Software\\Vendor\\App]\n"                                           \
    "@=\"default\"\n"                                                                        \
    "\"Text\"=\"Gr\u00FC\u00DFe aus C:\\\\Program Files\"\n"                                 \
    "\"Path\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,00,\\\n" \
    "  45,00,25,00,00,00\n"                                                                  \
    "\"Flags\"=dword:0000001F\n"                                                             \
    "\"Blob\"=HEX:de,ad,\\\n"                                                                \
    "  be,ef\n"                                                                              \
    "\"Empty\"=hex(0):\n"                                                                    \
    "\n"                                                                                     \
    "[HKEY_CURRENT_USER\\software\\vendor\\app\\Deep\\Deeper]\n"                             \
    "\"x\"=\"1\"\n"                                                                          \
    "\n"

// Writes the byte order mark and then each unit with its low byte first, so U+00FC becomes FC 00
// and a line feed becomes 0D 00 0A 00. The s suffix on the carriage return keeps its zero byte, at
// which a plain literal would end.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        if (unit == u'\n') bytes += "\r\0"s;
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST_F(RegistryStoreTest, ReadsARegeditExportInEitherEncoding) {
    struct Lookup {
        const char* key;
        const char* name;
        RegValue value;
    };
    // Several lookups differ in case from the export: "text" finds "Text", and the deepest key is
    // asked for as SOFTWARE\Vendor though its header says software\vendor. The closing zero unit
    // of the hex(2) data is not part of the text that comes back.
    const Lookup lookups[] = {
        {"Software\\Vendor\\App", "", Text(RegType::String, "default")},
        {"Software\\Vendor\\App", "text",
         Text(RegType::String, "Gr\u00FC\u00DFe aus C:\\Program Files")},
        {"Software\\Vendor\\App", "Path", Text(RegType::ExpandString, "%USERPROFILE%")},
        {"Software\\Vendor\\App", "Flags", Data(RegType::DWord, {0x1F, 0, 0, 0})},
        {"Software\\Vendor\\App", "Blob", Data(RegType::Binary, {0xDE, 0xAD, 0xBE, 0xEF})},
        {"Software\\Vendor\\App", "Empty", Data(RegType::None, {})},
        {"SOFTWARE\\Vendor\\App\\Deep\\Deeper", "X", Text(RegType::String, "1")},
    };
    // The empty u"" in front of the macro turns the whole run of adjacent literals into UTF-16, so
    // both files come from one text.
    const std::pair<const char*, std::string> files[] = {
        {"UTF-8, LF", KAVRO_REGEDIT_EXPORT},
        {"UTF-16LE, CR LF", Utf16File(u"" KAVRO_REGEDIT_EXPORT)},
    };
    for (const auto& [encoding, bytes] : files) {
        SCOPED_TRACE(encoding);
        Put(File, bytes);
        for (const Lookup& lookup : lookups) {
            SCOPED_TRACE(lookup.name);
            EXPECT_EQ(Store.ReadValue(lookup.key, lookup.name), lookup.value);
        }
        // Only the deepest key has a header of its own; its parents exist all the same.
        EXPECT_TRUE(Store.KeyExists("Software\\Vendor\\App\\Deep"));
        // An expandable string is read back with its variable reference as stored; nothing is
        // expanded.
        EXPECT_EQ(Store.ReadString("Software\\Vendor\\App", "Path"), "%USERPROFILE%");
    }
}

TEST_F(RegistryStoreTest, KeyAndValueNamesIgnoreAsciiCaseAndKeepTheFirstSpelling) {
    Store.WriteString("Software\\Kavro", "Caption", "one");
    Store.WriteString("SOFTWARE\\kavro", "CAPTION", "two");

    EXPECT_EQ(Store.ReadString("software\\KAVRO", "caption"), "two");
    EXPECT_EQ(Slurp(File), kHeader +
                               "[HKEY_CURRENT_USER\\Software\\Kavro]\r\n"
                               "\"Caption\"=\"two\"\r\n"
                               "\r\n");
    // Only ASCII letters fold: other bytes compare as they are.
    Store.WriteString("Software\\Kavro", "\xC3\x84", "A umlaut");
    // C3 84 and C3 A4 are the upper and lower case of one letter in UTF-8, yet they name two
    // different values.
    EXPECT_EQ(Store.ReadString("Software\\Kavro", "\xC3\xA4"), std::nullopt);
}

TEST_F(RegistryStoreTest, ParentKeysExistWithTheirChildren) {
    Store.WriteString("Software\\Kavro\\Form\\HotKey5", "Key", "x");
    const std::string written = Slurp(File);

    // The empty path and a lone backslash both mean the root, and leading, trailing or doubled
    // backslashes do not count. The rows expected false show that whole components are compared:
    // Software\Kav is the start of an existing path but not a key.
    const std::pair<const char*, bool> keys[] = {
        {"", true},
        {"\\", true},
        {"Software", true},
        {"software\\KAVRO", true},
        {"Software\\Kavro\\Form\\HotKey5", true},
        {"\\Software\\\\Kavro\\Form\\", true},
        {"Software\\Kav", false},
        {"Software\\Kavro\\Form\\HotKey", false},
        {"Software\\Kavro\\Form\\HotKey5\\More", false},
        {"Kavro", false},
    };
    for (const auto& [key, exists] : keys) EXPECT_EQ(Store.KeyExists(key), exists) << key;

    // Existing through a child gives a key no values of its own, and a lookup does not search the
    // keys below.
    EXPECT_EQ(Store.ReadValue("Software\\Kavro\\Form", "Key"), std::nullopt);
    Store.CreateKey("Software\\Kavro");  // exists already, through its child
    EXPECT_EQ(Slurp(File), written);
    EXPECT_EQ(Store.ReadString("\\Software\\Kavro\\\\Form\\HotKey5\\", "Key"), "x");
}

TEST_F(RegistryStoreTest, EachCallReadsTheFileAfreshAndWritesOnlyWhatChanges) {
    const auto inode = [this] {
        struct stat info {};
        ::stat(File.c_str(), &info);
        return info.st_ino;
    };
    Store.WriteString("A", "v", "1");
    // Changes the file behind the store's back; a store that cached its first write would still
    // answer "1".
    Put(File, kHeader + "[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"2\"\r\n\"w\"=\"3\"\r\n\r\n");
    EXPECT_EQ(Store.ReadString("A", "v"), "2");

    // Every write replaces the file by a new one, so an unchanged inode means no write.
    const auto before = inode();
    // None of these four calls has anything to change: "2" is already stored under that name in
    // another case, the key exists, and the value or key to delete does not.
    Store.WriteString("a", "V", "2");
    Store.CreateKey("A");
    Store.DeleteValue("A", "absent");
    Store.DeleteValue("Absent", "v");
    EXPECT_EQ(inode(), before);

    Store.DeleteValue("A", "v");
    // The value "w", which came from outside the store, is still there: the deletion worked on the
    // current file.
    EXPECT_EQ(Slurp(File), kHeader + "[HKEY_CURRENT_USER\\A]\r\n\"w\"=\"3\"\r\n\r\n");
    Store.DeleteValue("A", "w");
    EXPECT_TRUE(Store.KeyExists("A"));  // the key outlives its values
}

TEST_F(RegistryStoreTest, ReadsOfAnotherTypeAreInvalidDataTypeErrors) {
    struct TypeCase {
        RegValue stored;
        bool asString;
        bool asBinary;
    };
    // Both string types can be read as text, and Binary and None as bytes. DWord and type 7 suit
    // neither reader, although their data is held as bytes too.
    const TypeCase cases[] = {
        {Text(RegType::String, "t"), true, false},
        {Text(RegType::ExpandString, "t"), true, false},
        {Data(RegType::Binary, {1}), false, true},
        {Data(RegType::None, {1}), false, true},
        {Data(RegType::DWord, {1, 0, 0, 0}), false, false},
        {Data(static_cast<RegType>(7), {0, 0}), false, false},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored.type));
        // Each pass writes over the same value, so a write has to replace the type along with the
        // data.
        Store.WriteValue("K", "Value", c.stored);
        const std::string wrongType = "Invalid data type for 'Value'";
        EXPECT_EQ(ErrorOf([&] { Store.ReadString("K", "Value"); }), c.asString ? "" : wrongType);
        EXPECT_EQ(ErrorOf([&] { Store.ReadBinary("K", "Value"); }), c.asBinary ? "" : wrongType);
        if (c.asString) {
            EXPECT_EQ(Store.ReadString("K", "Value"), "t");
        }
        if (c.asBinary) {
            EXPECT_EQ(Store.ReadBinary("K", "Value"), std::vector<std::uint8_t>{1});
        }
    }
    // Absence is not an error: a missing value and a missing key both give nullopt, which callers
    // can tell apart from the exception for a wrong type.
    EXPECT_EQ(Store.ReadString("K", "Absent"), std::nullopt);
    EXPECT_EQ(Store.ReadBinary("Absent", "Value"), std::nullopt);
}

TEST(JoinRegistryPath, LeadingBackslashStartsFromTheRoot) {
    // A lone backslash as section leads to the root, the empty path, while an empty section stays
    // at the base. The joined path has no backslash at its start, and a base that ends in one does
    // not get a second.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Software\\Kavro", "Form", "Software\\Kavro\\Form"},
        {"Software\\Kavro", "Form\\HotKey5", "Software\\Kavro\\Form\\HotKey5"},
        {"Software\\Kavro", "\\Other\\Key", "Other\\Key"},
        {"Software\\Kavro", "\\", ""},
        {"Software\\Kavro", "", "Software\\Kavro"},
        {"", "Form", "Form"},
        {"", "\\Form", "Form"},
        {"Software\\Kavro\\", "Form", "Software\\Kavro\\Form"},
    };
    for (const auto& [base, section, joined] : cases) {
        EXPECT_EQ(JoinRegistryPath(base, section), joined) << base << " + " << section;
    }
}

TEST_F(RegistryStoreTest, HostileNamesAndTextsStayInsideTheirValue) {
    // Several of these close the quoted string and go on with a header or a value of their own; if
    // written without escaping, they would add the key Evil or the value "a".
    const std::string texts[] = {
        "x\"\r\n[HKEY_CURRENT_USER\\Evil]\r\n\"a\"=\"b",
        "x\"\n[HKEY_CURRENT_USER\\Evil]\n\"a\"=\"b",
        "\r",
        "\\",
        "\\\"",
        "\"",
        "]",
        "\"a\"=\"b\"",
        "trailing \\",
        "nul\0[HKEY_CURRENT_USER\\Evil]"s,
    };
    // The name "@" has to be told apart from the default value, for which the file uses the same
    // character without quotes.
    const std::string names[] = {"v", "na\"me\\", "[HKEY_CURRENT_USER\\Evil]", "@", "=", "\\"};
    // The bracket inside the key means that a header has to be read up to the ] that ends the
    // line, not up to the first one.
    const std::string key = "Software\\Ka]vro\"";
    std::size_t written = 0;
    for (const std::string& name : names) {
        for (const std::string& text : texts) {
            Store.WriteString(key, name, text);
            EXPECT_EQ(Store.ReadString(key, name), text);
            Store.WriteExpandString(key, name + "+", text);
            EXPECT_EQ(Store.ReadString(key, name + "+"), text);
        }
        // Each text overwrites the one before it, so a name leaves two values, the plain one and
        // the one with "+": 12 for the six names.
        written += 2;
    }
    EXPECT_FALSE(Store.KeyExists("Evil"));
    EXPECT_EQ(Store.ReadValue(key, "a"), std::nullopt);
    const RegDocument document = ParseRegText(Slurp(File));
    ASSERT_EQ(document.sections.size(), 1u);
    EXPECT_EQ(document.sections[0].path, "HKEY_CURRENT_USER\\" + key);
    EXPECT_EQ(document.sections[0].values.size(), written);
    // No piece of a text may end up as a line the parser could not read, either.
    EXPECT_TRUE(document.sections[0].unread.empty());
}

TEST_F(RegistryStoreTest, RefusesNamesTheFileCannotSpell) {
    // A line break or a zero byte would cut a header or a name in two, so such names are refused
    // instead of escaped.
    const std::string breaks[] = {"A\r\n[HKEY_CURRENT_USER\\Evil", "A\nB", "A\rB", "A\0B"s};
    for (const std::string& bad : breaks) {
        EXPECT_NE(ErrorOf([&] { Store.WriteString(bad, "v", "x"); }), "");
        EXPECT_NE(ErrorOf([&] { Store.WriteBinary("A", bad, std::vector<std::uint8_t>{1}); }), "");
        // All four names begin with A, and rfind from position 0 that returns 0 is a test for how
        // the message starts.
        EXPECT_EQ(ErrorOf([&] { Store.CreateKey(bad); }).rfind("Cannot create key 'A", 0), 0u);
        // Reads with such a name do not throw; they report that nothing is there.
        EXPECT_FALSE(Store.KeyExists(bad));
        EXPECT_EQ(Store.ReadValue("A", bad), std::nullopt);
    }
    // The refusals come before any write, so the file of this fresh fixture was not even created.
    EXPECT_FALSE(fs::exists(File));
}

// The kept line is given as it stands after the rewrite, with CR LF. An empty one is found in any
// text, so a case with nothing to keep passes that check.
struct DamagedCase {
    const char* label;
    std::string content;
    std::optional<std::string> value;  // of "v" in key A, once read
    std::string kept;                  // a line that must outlive a rewrite
};

class DamagedFileTest : public RegistryStoreTest,
                        public testing::WithParamInterface<DamagedCase> {};

// Whatever the file holds: no crash, no hang, what can be read is read, a write still works and
// keeps the lines that could not be read, and the rewritten file reads the same again.
TEST_P(DamagedFileTest, ReadsWhatItCanAndKeepsTheRest) {
    const DamagedCase& c = GetParam();
    Put(File, c.content);
    const auto read = [this] {
        const auto value = Store.ReadValue("A", "v");
        return value ? std::optional<std::string>(value->text) : std::nullopt;
    };
    EXPECT_EQ(read(), c.value);
    // The answer does not matter here; the call just has to come back without throwing.
    Store.KeyExists("A\\B");

    // Writes to a different key, so that the whole file is rewritten while "v" in key A has to
    // read as before.
    Store.WriteString("Written", "w", "new");
    const std::string rewritten = Slurp(File);
    EXPECT_NE(rewritten.find(c.kept), std::string::npos);
    EXPECT_EQ(read(), c.value);
    EXPECT_EQ(Store.ReadString("Written", "w"), "new");
    EXPECT_EQ(FormatRegText(ParseRegText(rewritten)), rewritten);
}

// Makes the large inputs of the table, up to 200,000 continuation lines, where work that grows
// with the square of the input would look like a hang.
std::string Repeated(const std::string& part, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += part;
    return out;
}

const std::string kKeyA = "[HKEY_CURRENT_USER\\A]\n";

// A header that cannot be read takes the lines below it along: in UnterminatedHeader "v" stays
// "1", as the "2" under the broken header does not count for key A. A carriage return alone does
// not end a line, so CarriageReturnsOnly is one unreadable line. When a value is repeated, the
// later one wins, even in a second section with another spelling. A hex list cut off by a header
// or a value ends there, and that next line is read normally. A deletion affects what stands
// before it, so the key set again after ManyDeletions exists.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFileTest,
    testing::Values(
        DamagedCase{"Empty", "", std::nullopt, ""},
        DamagedCase{"NoHeader", kKeyA + "\"v\"=\"1\"\n", "1", ""},
        DamagedCase{"Utf8Bom",
                    "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n" + kKeyA + "\"v\"=\"1\"",
                    "1", ""},
        DamagedCase{"BinaryJunk", "\0\1\2\xFF junk\n"s + kKeyA + "\"v\"=\"1\"\n", "1",
                    "\0\1\2\xFF junk\r\n"s},
        DamagedCase{"Utf16OddLength", "\xFF\xFE[\0H\0K\0"s, std::nullopt, ""},
        DamagedCase{"ValueBeforeAnyKey", "\"v\"=\"1\"\n" + kKeyA, std::nullopt, "\"v\"=\"1\"\r\n"},
        DamagedCase{"UnterminatedHeader",
                    kKeyA + "\"v\"=\"1\"\n[HKEY_CURRENT_USER\\A\n\"v\"=\"2\"\n", "1",
                    "[HKEY_CURRENT_USER\\A\r\n\"v\"=\"2\"\r\n"},
        DamagedCase{"EmptyKeyComponent", "[HKEY_CURRENT_USER\\\\A]\n\"v\"=\"2\"\n", std::nullopt,
                    "[HKEY_CURRENT_USER\\\\A]\r\n\"v\"=\"2\"\r\n"},
        DamagedCase{"HeaderWithTrailingJunk", "[HKEY_CURRENT_USER\\A] x\n\"v\"=\"2\"\n",
                    std::nullopt, "[HKEY_CURRENT_USER\\A] x\r\n"},
        DamagedCase{"EmptyHeader", "[]\n[\n\"v\"=\"2\"\n", std::nullopt, "[]\r\n"},
        DamagedCase{"UnterminatedString", kKeyA + "\"v\"=\"1\n", std::nullopt, "\"v\"=\"1\r\n"},
        DamagedCase{"UnterminatedName", kKeyA + "\"v=\"1\"\n", std::nullopt, "\"v=\"1\"\r\n"},
        DamagedCase{"TextAfterString", kKeyA + "\"v\"=\"1\" x\n", std::nullopt,
                    "\"v\"=\"1\" x\r\n"},
        DamagedCase{"BadHexDigit", kKeyA + "\"v\"=hex:0g\n", std::nullopt, "\"v\"=hex:0g\r\n"},
        DamagedCase{"BadHexList", kKeyA + "\"v\"=hex:01,,02\n", std::nullopt, "=hex:01,,02\r\n"},
        DamagedCase{"BadTypeNumber", kKeyA + "\"v\"=hex(zz):01\n", std::nullopt, "hex(zz):01\r\n"},
        DamagedCase{"DWordTooLong", kKeyA + "\"v\"=dword:123456789\n", std::nullopt,
                    "dword:123456789\r\n"},
        DamagedCase{"HalfAUtf16Unit", kKeyA + "\"v\"=hex(1):41,00,42\n", std::nullopt,
                    "hex(1):41,00,42\r\n"},
        DamagedCase{"UnknownData", kKeyA + "\"v\"=foo\n", std::nullopt, "\"v\"=foo\r\n"},
        DamagedCase{"Comment", "; note\n" + kKeyA + "\"v\"=\"1\"\n", "1", "; note\r\n"},
        DamagedCase{"NulInString", kKeyA + "\"v\"=\"a\0b\"\n"s, "a\0b"s, ""},
        DamagedCase{"DanglingContinuation", kKeyA + "\"v\"=\"1\"\n\"w\"=hex:01,\\", "1", ""},
        DamagedCase{"ContinuationDoesNotSwallowAHeader",
                    "[HKEY_CURRENT_USER\\B]\n\"w\"=hex:01,\\\n" + kKeyA + "\"v\"=\"3\"\n", "3", ""},
        DamagedCase{"ContinuationDoesNotSwallowAValue", kKeyA + "\"w\"=hex:01,\\\n  \"v\"=\"1\"\n",
                    "1", ""},
        DamagedCase{"OrphanContinuation", kKeyA + "  01,02\n\"v\"=\"1\"\n", "1", "  01,02\r\n"},
        DamagedCase{"CarriageReturnsOnly",
                    "Windows Registry Editor Version 5.00\r\r[HKEY_CURRENT_USER\\A]\r\"v\"=\"1\"\r",
                    std::nullopt, "[HKEY_CURRENT_USER\\A]\r\"v\"=\"1\"\r\n"},
        DamagedCase{"RepeatedSectionsMerge",
                    kKeyA + "\"v\"=\"1\"\n[HKEY_CURRENT_USER\\a]\n\"V\"=\"2\"\n", "2", ""},
        DamagedCase{"HugeContinuation",
                    kKeyA + "\"w\"=hex:" + Repeated("01,\\\n  ", 200000) + "01\n\"v\"=\"1\"\n", "1",
                    ""},
        DamagedCase{"ManyRepeats", Repeated(kKeyA + "\"v\"=\"1\"\n\"V\"=\"1\"\n", 30000), "1", ""},
        DamagedCase{"ManyDeletions",
                    Repeated("[HKEY_CURRENT_USER\\A\\B]\n[-HKEY_CURRENT_USER\\A]\n", 20000) +
                        kKeyA + "\"v\"=\"1\"\n",
                    "1", "[-HKEY_CURRENT_USER\\A]\r\n"},
        DamagedCase{"LoneBackslashes", Repeated("\\\n", 50000), std::nullopt, "\\\r\n"}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return param.param.label; });

TEST_F(RegistryStoreTest, KeepsUnreadLinesInTheirPlaceAndAppliesDeletions) {
    Put(File,
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "; kept as it is\n"
        "[HKEY_CURRENT_USER\\Software\\Kavro]\n"
        "\"Good\"=\"1\"\n"
        "\"Bad\"=hex:zz\n"
        "\"Gone\"=\"x\"\n"
        "\"Gone\"=-\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
        "\"Machine\"=dword:00000001\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Old]\n"
        "\"x\"=\"1\"\n"
        "\n"
        "[-HKEY_CURRENT_USER\\Software\\Old]\n"
        "\n"
        "[HKEY_CURRENT_USER\\Broken\n"
        "\"Orphan\"=\"2\"\n");
    // "Gone" is set and then deleted by the line with the minus sign, so the order of the lines
    // decides.
    EXPECT_EQ(Store.ReadValue("Software\\Kavro", "Gone"), std::nullopt);
    EXPECT_EQ(Store.ReadValue("Software\\Kavro", "Bad"), std::nullopt);
    EXPECT_FALSE(Store.KeyExists("Software\\Old"));
    // Without its closing bracket the header makes no key, and "Orphan" below it must not slip
    // into the section before.
    EXPECT_FALSE(Store.KeyExists("Broken"));

    Store.WriteString("Software\\Kavro", "New", "2");
    // The new value goes behind the readable ones and before the unread "Bad" line. "Gone"
    // vanishes together with its deletion line, and the Old section with its value, but the line
    // that deletes the key stays in its place. The HKEY_LOCAL_MACHINE section is written back too,
    // though this test reaches keys under HKEY_CURRENT_USER.
    EXPECT_EQ(Slurp(File), kHeader +
                               "; kept as it is\r\n"
                               "\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Kavro]\r\n"
                               "\"Good\"=\"1\"\r\n"
                               "\"New\"=\"2\"\r\n"
                               "\"Bad\"=hex:zz\r\n"
                               "\r\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
                               "\"Machine\"=dword:00000001\r\n"
                               "\r\n"
                               "[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
                               "\r\n"
                               "[HKEY_CURRENT_USER\\Broken\r\n"
                               "\"Orphan\"=\"2\"\r\n"
                               "\r\n");
}

TEST_F(RegistryStoreTest, AFolderThatCannotBeMadeFailsTheWriteAndTouchesNothing) {
    const fs::path blocker = Folder.Path() / "config";
    // A plain file in the middle of the path stops root as well, whom missing permissions would
    // not.
    Put(blocker, "a file where the folder should be");
    const fs::path file = blocker / "kavro" / "registry.reg";
    RegistryStore store(file);

    EXPECT_EQ(ErrorOf([&] { store.WriteString("Software\\Kavro", "v", "x"); }),
              "Cannot write registry file '" + file.string() + "': Not a directory");
    // CreateKey puts the key in front of the message of the failed write, so both causes can be
    // read.
    EXPECT_EQ(ErrorOf([&] { store.CreateKey("Software\\Kavro"); }),
              "Cannot create key 'Software\\Kavro': Cannot write registry file '" + file.string() +
                  "': Not a directory");
    // For a read, a path that leads through a plain file counts as a missing registry file and not
    // as an error.
    EXPECT_EQ(store.ReadString("Software\\Kavro", "v"), std::nullopt);
    EXPECT_EQ(Slurp(blocker), "a file where the folder should be");
    EXPECT_EQ(FolderEntries(Folder.Path()), std::vector<std::string>{"config"});
}

// Holds the file size limit low for the scope, so that writing the temporary file fails the
// way a full disk would; root is not exempt from it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &Old_);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with EFBIG instead, the "File too large" of the test
        // below. The signal is ignored before the limit drops.
        OldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit low = Old_;
        // Lowers the soft limit and leaves the hard one, so that the destructor may raise it again
        // without privileges.
        low.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &low);
    }
    // Undoes the steps in reverse: the limit is back before the old handler can see the signal.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Old_);
        ::signal(SIGXFSZ, OldHandler_);
    }

  private:
    rlimit Old_{};
    void (*OldHandler_)(int){};
};

TEST_F(RegistryStoreTest, AFailedWriteLeavesTheOldFileAsItWas) {
    Store.WriteString("Software\\Kavro", "v", "old");
    ::chmod(File.c_str(), 0640);
    const std::string old = Slurp(File);

    std::string error;
    {
        // The 4000 bytes take at least two hex digits each, far more than the 10 bytes of room, so
        // the new file cannot fit. The limit holds for the whole process, and the block ends it
        // before the checks run.
        const FileSizeLimit limit(old.size() + 10);
        error = ErrorOf([&] { Store.WriteBinary("Software\\Kavro", "big", Counting(4000)); });
    }
    EXPECT_EQ(error, "Cannot write registry file '" + File.string() + "': File too large");
    EXPECT_EQ(Slurp(File), old);
    // The half-written temporary file has to be gone as well.
    EXPECT_EQ(FolderEntries(Folder.Path()), std::vector<std::string>{"registry.reg"});
    struct stat info {};
    ::stat(File.c_str(), &info);
    // New files get 0600, so the 0640 set above would be lost if the file had been made afresh.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(RegistryStoreTest, WritesKeepTheModeOfTheFileAndMakeNewOnesPrivate) {
    const auto mode = [](const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        // Masks off the file type, leaving the permission bits with setuid, setgid and sticky.
        return info.st_mode & 07777;
    };
    const fs::path file = Folder.Path() / "new" / "kavro" / "registry.reg";
    RegistryStore store(file);
    store.WriteString("A", "v", "1");
    // Two folder levels are missing, and both must be private, not just the innermost.
    EXPECT_EQ(mode(Folder.Path() / "new"), 0700u);
    EXPECT_EQ(mode(file.parent_path()), 0700u);
    EXPECT_EQ(mode(file), 0600u);

    ::chmod(file.c_str(), 0644);
    store.WriteString("A", "v", "2");
    // A write puts a new file in place of the old one, so the mode has to be carried over on
    // purpose.
    EXPECT_EQ(mode(file), 0644u);
    EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"registry.reg"});
}

TEST_F(RegistryStoreTest, WritesGoThroughASymlinkToItsTarget) {
    const fs::path target = Folder.Path() / "kept" / "registry.reg";
    fs::create_directory(target.parent_path());
    Put(target, kHeader + "[HKEY_CURRENT_USER\\A]\r\n\r\n");
    fs::create_symlink(target, File);

    Store.WriteString("A", "v", "1");
    // Renaming a temporary file onto the link's own path would replace the link with a plain file
    // and leave the target stale.
    EXPECT_TRUE(fs::is_symlink(File));
    EXPECT_EQ(Slurp(target), kHeader + "[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"1\"\r\n\r\n");
    EXPECT_EQ(FolderEntries(target.parent_path()), std::vector<std::string>{"registry.reg"});
}

TEST_F(RegistryStoreTest, AFileThatCannotBeReadIsNeitherReadNorOverwritten) {
    // A folder at the file's path fails to read for root too, which a file without read permission
    // would not.
    fs::create_directory(File);
    const std::string error = "Cannot read registry file '" + File.string() + "': Is a directory";
    EXPECT_EQ(ErrorOf([&] { Store.ReadString("A", "v"); }), error);
    // The write fails with the message of the read, since it has to load the file first; going on
    // without the old content would lose it.
    EXPECT_EQ(ErrorOf([&] { Store.WriteString("A", "v", "x"); }), error);
    EXPECT_TRUE(fs::is_directory(File));
}

}  // namespace
}  // namespace kavro
