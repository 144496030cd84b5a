/*
 * Drives a RegistryStore against real files in a temporary folder and checks both what the calls
 * return and the exact bytes left on disk. Most tests share one fixture, whose file is written
 * through the store or planted by hand, then read back through the store or through parseRegText
 * and formatRegText. Two parameterized suites run tables of cases: values that must survive a
 * round trip, and damaged files whose unreadable lines must survive a rewrite. The later tests
 * look at the file system itself, such as failed writes, file modes, symlinks and leftover
 * temporary files. Only the path joining test needs no file.
 */
#include "compat/registry_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compat/reg_text.h"
#include "support/temp_folder.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Expected file contents are built by putting this in front of the sections, so it has to match
// the first line and the blank line of a written file exactly.
const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// The message of the RegistryError the call throws, "" when it throws none.
std::string errorOf(const std::function<void()>& call) {
    try {
        // Only RegistryError is caught. Anything else leaves the helper and fails the test, so a
        // stray standard exception cannot pass for the expected error.
        call();
    } catch (const RegistryError& error) {
        return error.what();
    }
    return "";
}

std::vector<std::uint8_t> counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    // The cast keeps the low eight bits, so the pattern starts again after 255: in counting(300)
    // byte 255 is 0xff and byte 256 is 0x00. Counts above 255 therefore cover each possible byte
    // value.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

// A value carries its content either as text or as bytes. This helper leaves the bytes empty and
// data() leaves the text empty, which matters because the tests compare whole RegValue objects.
RegValue text(RegType type, std::string text) { return RegValue{type, std::move(text), {}}; }
RegValue data(RegType type, std::vector<std::uint8_t> bytes) {
    return RegValue{type, {}, std::move(bytes)};
}

// The members depend on their order: the path is taken from the folder and the store from the
// path, so each must be declared after the one it uses. Destruction runs the other way round, and
// the folder goes last. No registry file exists until a test writes one.
class RegistryStoreTest : public testing::Test {
  protected:
    TempFolder m_folder;
    fs::path m_file = m_folder.path() / "registry.reg";
    RegistryStore m_store{m_file};
};

TEST_F(RegistryStoreTest, WritesTheFileAsRegeditWouldByteForByte) {
    m_store.writeString("Software\\Kavro", "", "Kavro");
    m_store.writeString("Software\\Kavro\\Form", "Caption", "say \"hi\" C:\\");
    // Expandable strings are expected as hex(2), in UTF-16LE with a closing zero unit: "%A%"
    // becomes 25,00,41,00,25,00 and then 00,00.
    m_store.writeExpandString("Software\\Kavro\\Form", "Folder", "%A%");
    // A quoted string has to fit on one line, so text with a line break is expected in the hex(1)
    // form: four characters and the closing zero make ten bytes.
    m_store.writeString("Software\\Kavro\\Form", "Lines", "a\r\nb");
    // DWord bytes are stored lowest first, so 2a 00 00 00 has to appear as dword:0000002a.
    m_store.writeValue("Software\\Kavro\\Form", "Count", data(RegType::DWord, {0x2a, 0, 0, 0}));
    // Thirty bytes are enough to force a wrap. The name and "hex:" take 11 columns and 22 bytes
    // take 66 more, which with the backslash makes 78; the other eight bytes go to an indented
    // second line.
    m_store.writeBinary("Software\\Kavro\\Form\\HotKey5", "Data", counting(30));
    m_store.writeValue("Software\\Kavro\\Form\\HotKey5", "Nothing", data(RegType::None, {}));
    // A key without values still needs a header of its own, or it would be lost at the next read.
    m_store.createKey("Software\\Kavro\\Empty");

    // Sections and values are expected in the order they were first written, not sorted: Empty
    // comes after Form\HotKey5 because it was created last.
    EXPECT_EQ(
        readFileBytes(m_file),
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

// The label becomes part of the test name, so it may hold only letters, digits and underscores and
// must be unique within the table.
struct RoundTripCase {
    const char* label;
    std::string name;
    RegValue value;
};

class RoundTripTest : public RegistryStoreTest,
                      public testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, ReadsBackWhatWasWrittenAndRewritesTheSameText) {
    const RoundTripCase& c = GetParam();
    m_store.writeValue("Software\\Kavro", c.name, c.value);

    // A second store on the same path makes sure that the value comes from the file and not from
    // anything the first store might hold.
    EXPECT_EQ(RegistryStore(m_file).readValue("Software\\Kavro", c.name), c.value);
    const std::string text = readFileBytes(m_file);
    // Parsing and formatting again must give the same bytes; otherwise a file would drift a little
    // with each rewrite.
    EXPECT_EQ(formatRegText(parseRegText(text)), text);
}

// With its quotes and "=hex:" this name takes 97 columns, so the line is already past the usual
// width before the first data byte.
const std::string kLongName(90, 'n');

// The cases cover the places where the written form changes: text that fits in quotes, text that
// needs hex, and bytes that are no valid UTF-8. ShortDWord has two bytes, not the four that a
// dword: spelling stands for, and must come back as two. Types 7 and 11 are passed as plain
// numbers, so their number has to survive as well. The s suffix on the Nul text keeps its embedded
// zeros: four characters, the last one a zero.
INSTANTIATE_TEST_SUITE_P(
    Types, RoundTripTest,
    testing::Values(
        RoundTripCase{"EmptyString", "v", text(RegType::String, "")},
        RoundTripCase{"QuotesAndBackslashes", "v",
                      text(RegType::String, "\"quoted\" \\\" C:\\dir\\")},
        RoundTripCase{"NonAscii", "v",
                      text(RegType::String,
                           "Gr\xC3\xBC\xC3\x9F"
                           "e \xF0\x9D\x84\x9E")},
        RoundTripCase{"NotUtf8", "v", text(RegType::String, "\xFF\xFE\xC3")},
        // Line breaks force the hex(1) form: a surrogate pair and a stray byte go through UTF-16.
        RoundTripCase{"LineBreakAndNonAscii", "v",
                      text(RegType::String, "one\ntwo \xF0\x9D\x84\x9E \xFF\xED\xB2\x80")},
        RoundTripCase{"Nul", "v", text(RegType::String, "a\0b\0"s)},
        RoundTripCase{"ExpandString", "v", text(RegType::ExpandString, "%HOME%\\bin")},
        RoundTripCase{"EmptyExpandString", "v", text(RegType::ExpandString, "")},
        RoundTripCase{"ExpandStringNotUtf8", "v", text(RegType::ExpandString, "\xC3(")},
        RoundTripCase{"EmptyBinary", "v", data(RegType::Binary, {})},
        RoundTripCase{"OneByte", "v", data(RegType::Binary, {0xFF})},
        RoundTripCase{"LongBinary", "v", data(RegType::Binary, counting(300))},
        RoundTripCase{"LongNameWrapsAtOnce", kLongName, data(RegType::Binary, counting(40))},
        RoundTripCase{"None", "v", data(RegType::None, {1, 2})},
        RoundTripCase{"DWord", "v", data(RegType::DWord, {0x78, 0x56, 0x34, 0x12})},
        RoundTripCase{"ShortDWord", "v", data(RegType::DWord, {1, 2})},
        RoundTripCase{"MultiString", "v",
                      data(static_cast<RegType>(7), {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
        RoundTripCase{"QWord", "v", data(static_cast<RegType>(11), counting(8))},
        RoundTripCase{"DefaultValue", "", text(RegType::String, "default")}),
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

std::string utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // The carriage return is added here as a full two-byte unit. Without the s suffix the
        // append would stop at the zero, and every later unit would be shifted by one byte.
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
    // Several lookups spell the key or name differently from the export, such as "text" for "Text"
    // and "X" for "x". The data also covers upper-case HEX, upper-case digits in a dword and lists
    // continued over two lines.
    const Lookup lookups[] = {
        {"Software\\Vendor\\App", "", text(RegType::String, "default")},
        {"Software\\Vendor\\App", "text",
         text(RegType::String, "Gr\u00FC\u00DFe aus C:\\Program Files")},
        {"Software\\Vendor\\App", "Path", text(RegType::ExpandString, "%USERPROFILE%")},
        {"Software\\Vendor\\App", "Flags", data(RegType::DWord, {0x1F, 0, 0, 0})},
        {"Software\\Vendor\\App", "Blob", data(RegType::Binary, {0xDE, 0xAD, 0xBE, 0xEF})},
        {"Software\\Vendor\\App", "Empty", data(RegType::None, {})},
        {"SOFTWARE\\Vendor\\App\\Deep\\Deeper", "X", text(RegType::String, "1")},
    };
    // Both entries come from one macro. The empty u"" literal next to it turns the whole
    // concatenated text into UTF-16, so the two files cannot differ in content.
    const std::pair<const char*, std::string> files[] = {
        {"UTF-8, LF", KAVRO_REGEDIT_EXPORT},
        {"UTF-16LE, CR LF", utf16File(u"" KAVRO_REGEDIT_EXPORT)},
    };
    for (const auto& [encoding, bytes] : files) {
        SCOPED_TRACE(encoding);
        // The file is swapped under a store that is already in use, so the second round also
        // depends on the store reading it again.
        writeFileBytes(m_file, bytes);
        for (const Lookup& lookup : lookups) {
            SCOPED_TRACE(lookup.name);
            EXPECT_EQ(m_store.readValue(lookup.key, lookup.name), lookup.value);
        }
        // Only the deepest key has a header of its own; its parents exist all the same.
        EXPECT_TRUE(m_store.keyExists("Software\\Vendor\\App\\Deep"));
        // The variable comes back as it is spelled; readString does not replace it with a value
        // from the environment.
        EXPECT_EQ(m_store.readString("Software\\Vendor\\App", "Path"), "%USERPROFILE%");
    }
}

TEST_F(RegistryStoreTest, KeyAndValueNamesIgnoreAsciiCaseAndKeepTheFirstSpelling) {
    m_store.writeString("Software\\Kavro", "Caption", "one");
    // Key and value name differ from the first write only in case, so this must replace the value
    // in place and not add a second key or entry.
    m_store.writeString("SOFTWARE\\kavro", "CAPTION", "two");

    EXPECT_EQ(m_store.readString("software\\KAVRO", "caption"), "two");
    EXPECT_EQ(readFileBytes(m_file), kHeader +
                                         "[HKEY_CURRENT_USER\\Software\\Kavro]\r\n"
                                         "\"Caption\"=\"two\"\r\n"
                                         "\r\n");
    // Only ASCII letters fold: other bytes compare as they are.
    m_store.writeString("Software\\Kavro", "\xC3\x84", "A umlaut");
    // The two names are the capital and small form of one letter, C3 84 and C3 A4. Folding beyond
    // ASCII would make them equal, and this read would return "A umlaut".
    EXPECT_EQ(m_store.readString("Software\\Kavro", "\xC3\xA4"), std::nullopt);
}

TEST_F(RegistryStoreTest, ParentKeysExistWithTheirChildren) {
    m_store.writeString("Software\\Kavro\\Form\\HotKey5", "Key", "x");
    const std::string written = readFileBytes(m_file);

    // The empty path and a lone backslash both mean the root, and leading, doubled or trailing
    // backslashes are ignored. A match has to end at a component border: "Software\Kav" is a
    // prefix of the stored text but not a key.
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
    for (const auto& [key, exists] : keys) EXPECT_EQ(m_store.keyExists(key), exists) << key;

    // A parent exists through its child but does not take over the child's values.
    EXPECT_EQ(m_store.readValue("Software\\Kavro\\Form", "Key"), std::nullopt);
    m_store.createKey("Software\\Kavro");  // exists already, through its child
    // Creating a key that is only implied must not add a header for it, so the file stays the same
    // byte for byte.
    EXPECT_EQ(readFileBytes(m_file), written);
    EXPECT_EQ(m_store.readString("\\Software\\Kavro\\\\Form\\HotKey5\\", "Key"), "x");
}

TEST_F(RegistryStoreTest, EachCallReadsTheFileAfreshAndWritesOnlyWhatChanges) {
    // Reads the inode number each time it is called, so calling it before and after a group of
    // operations shows whether the file was replaced.
    const auto inode = [this] {
        struct stat info {};
        ::stat(m_file.c_str(), &info);
        return info.st_ino;
    };
    m_store.writeString("A", "v", "1");
    // Changes the file behind the store's back; a store that kept the earlier content would still
    // answer "1" below.
    writeFileBytes(m_file,
                   kHeader + "[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"2\"\r\n\"w\"=\"3\"\r\n\r\n");
    EXPECT_EQ(m_store.readString("A", "v"), "2");

    // Every write replaces the file by a new one, so an unchanged inode means no write.
    const auto before = inode();
    // None of these four calls changes anything: the value is equal under another spelling, the
    // key exists, and the value or key to delete is absent. Deleting something absent is no error
    // either.
    m_store.writeString("a", "V", "2");
    m_store.createKey("A");
    m_store.deleteValue("A", "absent");
    m_store.deleteValue("Absent", "v");
    EXPECT_EQ(inode(), before);

    m_store.deleteValue("A", "v");
    EXPECT_EQ(readFileBytes(m_file), kHeader + "[HKEY_CURRENT_USER\\A]\r\n\"w\"=\"3\"\r\n\r\n");
    m_store.deleteValue("A", "w");
    EXPECT_TRUE(m_store.keyExists("A"));  // the key outlives its values
}

TEST_F(RegistryStoreTest, ReadsOfAnotherTypeAreInvalidDataTypeErrors) {
    // The two flags tell which of the typed readers accepts the stored type. With both false, only
    // readValue can fetch the value.
    struct TypeCase {
        RegValue stored;
        bool asString;
        bool asBinary;
    };
    const TypeCase cases[] = {
        {text(RegType::String, "t"), true, false},
        {text(RegType::ExpandString, "t"), true, false},
        {data(RegType::Binary, {1}), false, true},
        {data(RegType::None, {1}), false, true},
        {data(RegType::DWord, {1, 0, 0, 0}), false, false},
        {data(static_cast<RegType>(7), {0, 0}), false, false},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored.type));
        // The same name is written on each round, so this also shows that a new value may replace
        // one of another type.
        m_store.writeValue("K", "Value", c.stored);
        const std::string wrongType = "Invalid data type for 'Value'";
        EXPECT_EQ(errorOf([&] { m_store.readString("K", "Value"); }), c.asString ? "" : wrongType);
        EXPECT_EQ(errorOf([&] { m_store.readBinary("K", "Value"); }), c.asBinary ? "" : wrongType);
        // The content is compared only where the reader accepts the type; on the other types the
        // call would throw out of the test.
        if (c.asString) {
            EXPECT_EQ(m_store.readString("K", "Value"), "t");
        }
        if (c.asBinary) {
            EXPECT_EQ(m_store.readBinary("K", "Value"), std::vector<std::uint8_t>{1});
        }
    }
    // An absent value or key gives an empty optional, not an error, so callers can tell "not
    // there" from "there with the wrong type".
    EXPECT_EQ(m_store.readString("K", "Absent"), std::nullopt);
    EXPECT_EQ(m_store.readBinary("Absent", "Value"), std::nullopt);
}

TEST(JoinRegistryPath, LeadingBackslashStartsFromTheRoot) {
    // A section that starts with a backslash discards the base, and a lone backslash gives the
    // root, which is the empty path. An empty section returns the base unchanged, and a base that
    // ends in a backslash does not get a second one.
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
        EXPECT_EQ(joinRegistryPath(base, section), joined) << base << " + " << section;
    }
}

TEST_F(RegistryStoreTest, HostileNamesAndTextsStayInsideTheirValue) {
    // The first two texts would close the quoted value and open a key named Evil if they were
    // written without escaping. The others end in, or consist of, characters that have a meaning
    // in the file format.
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
    const std::string names[] = {"v", "na\"me\\", "[HKEY_CURRENT_USER\\Evil]", "@", "=", "\\"};
    // The bracket inside the key name must not end its header early, and the quote must not be
    // taken for the start of a value.
    const std::string key = "Software\\Ka]vro\"";
    std::size_t written = 0;
    for (const std::string& name : names) {
        for (const std::string& text : texts) {
            m_store.writeString(key, name, text);
            EXPECT_EQ(m_store.readString(key, name), text);
            // The added plus sign gives the expandable form a value name of its own, so both forms
            // stay in the file side by side.
            m_store.writeExpandString(key, name + "+", text);
            EXPECT_EQ(m_store.readString(key, name + "+"), text);
        }
        // Later texts overwrite earlier ones under the same name, so a name adds two values
        // however many texts there are: six names give twelve.
        written += 2;
    }
    EXPECT_FALSE(m_store.keyExists("Evil"));
    // Two of the texts contain a line that would define a value named "a" if it escaped from its
    // quotes.
    EXPECT_EQ(m_store.readValue(key, "a"), std::nullopt);
    const RegDocument document = parseRegText(readFileBytes(m_file));
    // This has to be an ASSERT, because the checks below index the first section and must not run
    // when there is none.
    ASSERT_EQ(document.sections.size(), 1u);
    EXPECT_EQ(document.sections[0].path, "HKEY_CURRENT_USER\\" + key);
    EXPECT_EQ(document.sections[0].values.size(), written);
    EXPECT_TRUE(document.sections[0].unread.empty());
}

TEST_F(RegistryStoreTest, RefusesNamesTheFileCannotSpell) {
    // Line breaks and zeros cannot stand in a header or in a quoted name. The first entry would
    // even start a second key, and the s suffix keeps the zero inside the last one.
    const std::string breaks[] = {"A\r\n[HKEY_CURRENT_USER\\Evil", "A\nB", "A\rB", "A\0B"s};
    for (const std::string& bad : breaks) {
        EXPECT_NE(errorOf([&] { m_store.writeString(bad, "v", "x"); }), "");
        EXPECT_NE(errorOf([&] { m_store.writeBinary("A", bad, std::vector<std::uint8_t>{1}); }),
                  "");
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the message and leaves out the bad name and the reason that follow.
        EXPECT_EQ(errorOf([&] { m_store.createKey(bad); }).rfind("Cannot create key 'A", 0), 0u);
        // Reading is more lenient than writing: a name that could never be stored is just not
        // found, and nothing is thrown.
        EXPECT_FALSE(m_store.keyExists(bad));
        EXPECT_EQ(m_store.readValue("A", bad), std::nullopt);
    }
    // The names are refused before anything is written, so not even an empty file is left behind.
    EXPECT_FALSE(fs::exists(m_file));
}

// The content is written to disk as it stands, while the kept line ends in CR LF because a rewrite
// uses that line end. An empty kept string is found in any text, so such a case checks only the
// values.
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
    writeFileBytes(m_file, c.content);
    const auto read = [this] {
        const auto value = m_store.readValue("A", "v");
        // Only the text part is passed on: a value held as bytes would show up as an empty string,
        // while an absent value gives no string at all.
        return value ? std::optional<std::string>(value->text) : std::nullopt;
    };
    EXPECT_EQ(read(), c.value);
    // The result does not matter here; the call only has to return in reasonable time, even after
    // thousands of sections and deletions.
    m_store.keyExists("A\\B");

    // Writing to an unrelated key forces a rewrite of the whole file without touching key A, so
    // any change there comes from parsing and formatting.
    m_store.writeString("Written", "w", "new");
    const std::string rewritten = readFileBytes(m_file);
    EXPECT_NE(rewritten.find(c.kept), std::string::npos);
    EXPECT_EQ(read(), c.value);
    EXPECT_EQ(m_store.readString("Written", "w"), "new");
    EXPECT_EQ(formatRegText(parseRegText(rewritten)), rewritten);
}

std::string repeated(const std::string& part, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += part;
    return out;
}

const std::string kKeyA = "[HKEY_CURRENT_USER\\A]\n";

// After a header that cannot be read, values must not fall to the key before it: in
// UnterminatedHeader "v" stays "1", and the "2" is kept as unread text. A continued hex list ends
// where a header or a quoted name begins, so those lines are still read. Repeated sections merge
// and the last value wins. A bare CR is no line end, which makes CarriageReturnsOnly a single
// unreadable line. The repeated inputs, up to 200000 parts, would make work that grows with the
// square of the size show up as a hang.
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
                    kKeyA + "\"w\"=hex:" + repeated("01,\\\n  ", 200000) + "01\n\"v\"=\"1\"\n", "1",
                    ""},
        DamagedCase{"ManyRepeats", repeated(kKeyA + "\"v\"=\"1\"\n\"V\"=\"1\"\n", 30000), "1", ""},
        DamagedCase{"ManyDeletions",
                    repeated("[HKEY_CURRENT_USER\\A\\B]\n[-HKEY_CURRENT_USER\\A]\n", 20000) +
                        kKeyA + "\"v\"=\"1\"\n",
                    "1", "[-HKEY_CURRENT_USER\\A]\r\n"},
        DamagedCase{"LoneBackslashes", repeated("\\\n", 50000), std::nullopt, "\\\r\n"}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return param.param.label; });

TEST_F(RegistryStoreTest, KeepsUnreadLinesInTheirPlaceAndAppliesDeletions) {
    // The input mixes readable values with a bad value, deletions of a value and of a key, a
    // section of another root and a header without its closing bracket.
    writeFileBytes(m_file,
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
    EXPECT_EQ(m_store.readValue("Software\\Kavro", "Gone"), std::nullopt);
    EXPECT_EQ(m_store.readValue("Software\\Kavro", "Bad"), std::nullopt);
    EXPECT_FALSE(m_store.keyExists("Software\\Old"));
    // The header lacks its bracket, so it creates no key, and the value below it belongs to none.
    EXPECT_FALSE(m_store.keyExists("Broken"));

    m_store.writeString("Software\\Kavro", "New", "2");
    // The new value goes after the readable values of its section and before the unread "Bad"
    // line. Both "Gone" lines disappear once the deletion is applied, and so does the deleted
    // section, but the header that deletes "Old" stays. The section of the other root is written
    // back although the store looks up keys under HKEY_CURRENT_USER.
    EXPECT_EQ(readFileBytes(m_file), kHeader +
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
    // A plain file in place of a parent folder makes creating the folder fail whatever the
    // permissions are, so the test also works as root.
    const fs::path blocker = m_folder.path() / "config";
    writeFileBytes(blocker, "a file where the folder should be");
    const fs::path file = blocker / "kavro" / "registry.reg";
    RegistryStore store(file);

    EXPECT_EQ(errorOf([&] { store.writeString("Software\\Kavro", "v", "x"); }),
              "Cannot write registry file '" + file.string() + "': Not a directory");
    // createKey puts its own message in front of the write error, while writeString passes the
    // write error on alone.
    EXPECT_EQ(errorOf([&] { store.createKey("Software\\Kavro"); }),
              "Cannot create key 'Software\\Kavro': Cannot write registry file '" + file.string() +
                  "': Not a directory");
    // For a read, a path that cannot exist counts as a missing file: there is no value and no
    // error.
    EXPECT_EQ(store.readString("Software\\Kavro", "v"), std::nullopt);
    EXPECT_EQ(readFileBytes(blocker), "a file where the folder should be");
    EXPECT_EQ(entryNames(m_folder.path()), std::set<std::string>{"config"});
}

// Holds the file size limit low for the scope, so that writing the temporary file fails the
// way a full disk would; root is not exempt from it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
        // with "File too large" instead, and the store can report it.
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit low = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        low.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &low);
    }
    // Limit and signal handler belong to the whole process, so both must be put back before other
    // tests write files.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int){};
};

TEST_F(RegistryStoreTest, AFailedWriteLeavesTheOldFileAsItWas) {
    m_store.writeString("Software\\Kavro", "v", "old");
    ::chmod(m_file.c_str(), 0640);
    const std::string old = readFileBytes(m_file);

    std::string error;
    {
        // The limit lies just above the size of the old file, while 4000 bytes of binary need
        // about 12000 characters of hex. The inner scope lifts the limit again before the checks
        // run.
        const FileSizeLimit limit(old.size() + 10);
        error = errorOf([&] { m_store.writeBinary("Software\\Kavro", "big", counting(4000)); });
    }
    EXPECT_EQ(error, "Cannot write registry file '" + m_file.string() + "': File too large");
    EXPECT_EQ(readFileBytes(m_file), old);
    // The temporary file of the failed write must be gone as well.
    EXPECT_EQ(entryNames(m_folder.path()), std::set<std::string>{"registry.reg"});
    struct stat info {};
    ::stat(m_file.c_str(), &info);
    // The mode 0640 differs from the 0600 a new file gets, so a replaced file would show up here
    // too.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(RegistryStoreTest, WritesKeepTheModeOfTheFileAndMakeNewOnesPrivate) {
    const auto mode = [](const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        // The mask drops the file type bits and keeps the permissions together with the setuid,
        // setgid and sticky bits.
        return info.st_mode & 07777;
    };
    // Two folder levels are missing, so the write has to create both, and both are expected to be
    // private.
    const fs::path file = m_folder.path() / "new" / "kavro" / "registry.reg";
    RegistryStore store(file);
    store.writeString("A", "v", "1");
    EXPECT_EQ(mode(m_folder.path() / "new"), 0700u);
    EXPECT_EQ(mode(file.parent_path()), 0700u);
    EXPECT_EQ(mode(file), 0600u);

    ::chmod(file.c_str(), 0644);
    store.writeString("A", "v", "2");
    // A write puts a new file in place of the old one, so the mode has to be carried over;
    // otherwise it would fall back to 0600.
    EXPECT_EQ(mode(file), 0644u);
    EXPECT_EQ(entryNames(file.parent_path()), std::set<std::string>{"registry.reg"});
}

TEST_F(RegistryStoreTest, WritesGoThroughASymlinkToItsTarget) {
    const fs::path target = m_folder.path() / "kept" / "registry.reg";
    fs::create_directory(target.parent_path());
    writeFileBytes(target, kHeader + "[HKEY_CURRENT_USER\\A]\r\n\r\n");
    // The store knows only the path of the link. Moving a new file onto that path would replace
    // the link itself, so the store has to find the target first.
    fs::create_symlink(target, m_file);

    m_store.writeString("A", "v", "1");
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(readFileBytes(target), kHeader + "[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"1\"\r\n\r\n");
    // The folder of the target must hold nothing but the file, with no temporary one left next to
    // it.
    EXPECT_EQ(entryNames(target.parent_path()), std::set<std::string>{"registry.reg"});
}

TEST_F(RegistryStoreTest, AFileThatCannotBeReadIsNeitherReadNorOverwritten) {
    // A directory at the path of the file makes reading fail even for root, which taking away
    // permissions would not do.
    fs::create_directory(m_file);
    const std::string error = "Cannot read registry file '" + m_file.string() + "': Is a directory";
    EXPECT_EQ(errorOf([&] { m_store.readString("A", "v"); }), error);
    // A write reads the current content first, so it stops with the read error. Treating the
    // failure as an empty file would lose whatever could not be read.
    EXPECT_EQ(errorOf([&] { m_store.writeString("A", "v", "x"); }), error);
    EXPECT_TRUE(fs::is_directory(m_file));
}

}  // namespace
}  // namespace kavro
