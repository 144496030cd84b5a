/*
 * Runs settings items through a filer and checks the exact text left in an INI file or the values
 * left in a registry store, together with the integer, hex and colour conversions behind them. A
 * test adds items (name, section, ident, default) to the manager, looks one up by name and reads
 * or writes through the filer it gets back. That filer is a single object shared by all lookups on
 * a manager, so a lookup must directly precede the access meant for it. Problems surface as
 * recorded messages or as exceptions, and the tests pin down which.
 */
#include "settings/reg_filer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "settings/component_owner.h"
#include "settings/font_color_text.h"
#include "settings/hex_lines.h"
#include "settings/hot_key.h"
#include "settings/integer_text.h"
#include "settings/main_form_hot_keys.h"
#include "settings/reg_manager.h"
#include "settings/registry_store.h"
#include "support/fake_services.h"
#include "support/temp_folder.h"

namespace kavro {
namespace {

// Members are built in declaration order: the manager is handed the message box, so that has to be
// declared before it. The constructor body then points both back ends at files inside the
// temporary folder, which keeps tests apart from each other and from real settings.
class FilerTest : public testing::Test {
  protected:
    // A manager starts on the registry, so the INI back end has to be chosen explicitly here.
    FilerTest() {
        manager.RegType = TRegType::rtIni;
        manager.IniFileName = (folder / "kavro.ini").string();
        manager.RegistryFile = folder / "registry.reg";
    }

    // The reference stays valid after another lookup but then serves the other item, so call this
    // afresh for each access.
    TRegFiler& Filer(const char* name) { return manager.FilerByName(name); }
    void Store(const std::string& text) { WriteFileBytes(manager.IniFileName, text); }
    // Returns the raw bytes, so expectations must spell out the \r\n line ends and the key order.
    std::string Stored() const { return ReadFileBytes(manager.IniFileName); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& message : messages.shown) texts.push_back(message.text);
        return texts;
    }

    TempFolder folder;
    RecordingMessageBox messages;
    TRegManager manager{messages, [] { return std::string("Kavro"); }};
};

// Both items match when case is ignored. Nothing is stored yet, so the read yields the item's
// default: 250 shows that the first item won, where 7 would mean the second.
TEST_F(FilerTest, LookupIgnoresCaseAndPrefersTheFirstItem) {
    manager.RegItems.Add({"Form1Top", "Form\\Form1", "Top", "250"});
    manager.RegItems.Add({"FORM1TOP", "Other", "Top", "7"});
    TRegFiler& first = Filer("form1top");
    EXPECT_EQ(first.Item, &manager.RegItems.GetItem(0));
    EXPECT_EQ(first.ReadInteger(), 250);
    manager.RegItems.Add({"Second", "S", "K", "x"});
    TRegFiler& second = Filer("second");
    EXPECT_EQ(&first, &second);  // one filer, aimed by the latest lookup
    EXPECT_EQ(first.ReadString(), "x");
    EXPECT_TRUE(messages.shown.empty());
}

// The message puts a blank on each side of the name, which is why an empty name shows two blanks
// between the quotes. With Item null, reads give 0, false and an empty string, and writes do not
// even create the file. "Form1Tops" shows that a mere prefix match is not enough.
TEST_F(FilerTest, AnUnknownNameIsReportedAndTheFilerDoesNothing) {
    manager.RegItems.Add({"Form1Top", "Form\\Form1", "Top", "250"});
    TRegFiler& filer = Filer("");
    ASSERT_EQ(Messages(), std::vector<std::string>{"['  '] is invalid."});
    EXPECT_EQ(messages.shown[0].caption, "Kavro");
    EXPECT_EQ(filer.Item, nullptr);
    EXPECT_EQ(filer.ReadInteger(), 0);
    EXPECT_FALSE(filer.ReadBool());
    EXPECT_EQ(filer.ReadString(), "");
    filer.WriteString("lost");
    filer.WriteInteger(5);
    EXPECT_FALSE(std::filesystem::exists(manager.IniFileName));
    Filer("Form1Tops");
    EXPECT_EQ(Messages().back(), "[' Form1Tops '] is invalid.");
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST(ManagerTest, StartsEmptyOnTheRegistry) {
    RecordingMessageBox messages;
    TRegManager manager(messages, [] { return std::string(); });
    EXPECT_EQ(manager.RegType, TRegType::rtReg);
    EXPECT_EQ(manager.IniFileName, "");
    EXPECT_EQ(manager.RegDir, "");
    EXPECT_EQ(manager.RegItems.Count(), 0u);
    EXPECT_THROW(manager.RegItems.GetItem(0), std::out_of_range);
}

// An empty value means that the parser must reject the text.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(IntegerTextTest, WholeTextMustBeOneInteger) {
    // Decimals must fit the signed 32-bit range, while hexadecimal may fill all 32 bits and is
    // taken as a bit pattern, so $FFFFFFFF gives -1. The limit is on the value, not on the number
    // of digits: $0000000001 passes, $100000000 does not. Leading blanks are skipped, but a
    // leading tab or a trailing blank is refused. A sign goes with decimals and must touch the
    // digits.
    const IntegerCase cases[] = {
        {"0x1F", 31},
        {"$FF", 255},
        {"-12", -12},
        {"12abc", std::nullopt},
        {"4294967296", std::nullopt},
        {"$FFFFFFFF", -1},
        {" 7", 7},
        {"", std::nullopt},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"$100000000", std::nullopt},
        {"$0000000001", 1},
        {"x1f", 31},
        {"X1F", 31},
        {"0X10", 16},
        {"$", std::nullopt},
        {"-$1", std::nullopt},
        {"- 1", std::nullopt},
        {"1 ", std::nullopt},
        {"\t1", std::nullopt},
    };
    for (const IntegerCase& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

// A stored value is parsed as an integer and is true when its lowest byte is not zero: 256 is
// 0x100, so false, while $101 is 257 with low byte 1, so true. Words such as "True" are no
// integers and read as false, although they count as true in a default.
TEST_F(FilerTest, BooleansCountOnlyTheLowestByteOfAnInteger) {
    manager.RegItems.Add({"Flag", "Form\\sec1", "Checked", "False"});
    const std::pair<const char*, bool> stored[] = {
        {"1", true},    {"True", false}, {"yes", false}, {"2", true},  {"-1", true},
        {"256", false}, {" 1", true},    {"", false},    {"0", false}, {"$101", true},
    };
    for (const auto& [text, expected] : stored) {
        Store(std::string("[Form\\sec1]\r\nChecked=") + text + "\r\n");
        EXPECT_EQ(Filer("Flag").ReadBool(), expected) << text;
    }
}

// With no file present, each read falls back to the item's default text. Here words decide, in any
// case: "True", "yes" and "1" are true, yet "2" is false, the reverse of a stored 2.
TEST_F(FilerTest, AbsentBooleansFollowTheDefaultRule) {
    const std::pair<const char*, bool> defaults[] = {
        {"false", false}, {"", false},   {"no", false}, {"2", false},
        {"True", true},   {"yes", true}, {"1", true},   {"tRuE", true},
    };
    // A placeholder, so that SetItem has an item at index 0 to replace.
    manager.RegItems.Add({});
    for (const auto& [text, expected] : defaults) {
        manager.RegItems.SetItem(0, {"Flag", "Form\\sec1", "Checked", text});
        EXPECT_EQ(Filer("Flag").ReadBool(), expected) << text;
    }
}

TEST_F(FilerTest, EmptySectionOrIdentReadsDefaultsAndStoresNothing) {
    manager.RegItems.Add({"NoSection", "", "Top", "42"});
    manager.RegItems.Add({"NoIdent", "Form", "", "yes"});
    EXPECT_EQ(Filer("NoSection").ReadString(), "42");
    EXPECT_EQ(Filer("NoSection").ReadInteger(), 42);
    EXPECT_TRUE(Filer("NoIdent").ReadBool());
    Filer("NoSection").WriteInteger(1);
    Filer("NoIdent").WriteString("x");
    EXPECT_FALSE(std::filesystem::exists(manager.IniFileName));
    // The other kinds add suffixes, so with no ident they use bare suffixes.
    TFont font{"Arial", 9, 0, 0};
    Filer("NoIdent").WriteFont(&font);
    EXPECT_EQ(Stored(),
              "[Form]\r\n_FontName=Arial\r\n_FontSize=9\r\n_FontColor=clBlack\r\n"
              "_FontStyle=0\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

// The default stands in for a missing key only. An empty Top therefore reads as 0 and not 250, and
// an empty count makes a list of no items, which also clears what the caller's list held before.
TEST_F(FilerTest, APresentEmptyValueIsNotTheDefault) {
    manager.RegItems.Add({"Word", "pword", "AsString", "Kavro"});
    manager.RegItems.Add({"Top", "pword", "Top", "250"});
    manager.RegItems.Add({"List", "pword", "L", ""});
    Store("[pword]\r\nAsString=\r\nTop=\r\nL_ItemCount=\r\n");
    EXPECT_EQ(Filer("Word").ReadString(), "");
    EXPECT_EQ(Filer("Top").ReadInteger(), 0);
    TStrings list{"old"};
    Filer("List").ReadStrings(&list);
    EXPECT_TRUE(list.empty());
}

// Going from five items to two must remove L_Item2 to L_Item4, or they would stay in the file
// unreachable behind the smaller count. An empty list stores no count of 0: it removes the count
// key too and leaves just the section header.
TEST_F(FilerTest, ListsLeaveNoStaleKeys) {
    manager.RegItems.Add({"List", "Lists", "L", ""});
    const TStrings five{"a", "b", "c", "d", "e"};
    Filer("List").WriteStrings(&five);
    EXPECT_EQ(Stored(),
              "[Lists]\r\nL_ItemCount=5\r\nL_Item0=a\r\nL_Item1=b\r\nL_Item2=c\r\nL_Item3=d\r\n"
              "L_Item4=e\r\n");
    const TStrings two{"x", "y"};
    Filer("List").WriteStrings(&two);
    EXPECT_EQ(Stored(), "[Lists]\r\nL_ItemCount=2\r\nL_Item0=x\r\nL_Item1=y\r\n");
    TStrings read;
    Filer("List").ReadStrings(&read);
    EXPECT_EQ(read, two);
    const TStrings none;
    Filer("List").WriteStrings(&none);
    EXPECT_EQ(Stored(), "[Lists]\r\n");
}

TEST_F(FilerTest, StreamsAreHexLinesOf32Bytes) {
    manager.RegItems.Add({"Blob", "Form\\HotKey5", "prop", ""});
    TMemoryStream stream;
    // 33 bytes are one more than a line holds, so the last one, 32 * 7 = 224 = E0, lands alone on
    // a second line.
    for (int i = 0; i < 33; ++i) stream.Bytes.push_back(static_cast<std::uint8_t>(i * 7));
    stream.Position = stream.Bytes.size();  // the whole stream is stored anyway
    Filer("Blob").WriteStream(&stream);
    EXPECT_EQ(Stored(),
              "[Form\\HotKey5]\r\nprop_c=2\r\n"
              "prop_d0=00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\r\n"
              "prop_d1=E0\r\n");

    TMemoryStream read;
    read.Bytes = {0xAA, 0xBB};
    read.Position = 1;  // reading appends at the position
    Filer("Blob").ReadStream(&read);
    // Writing 33 bytes from position 1 overwrites 0xBB and grows the stream to 1 + 33 = 34 bytes;
    // 0xAA before the position survives.
    ASSERT_EQ(read.Bytes.size(), 34u);
    EXPECT_EQ(read.Bytes[0], 0xAA);
    EXPECT_EQ(read.Bytes[1], 0x00);
    EXPECT_EQ(read.Bytes[33], 0xE0);

    // Exactly 32 bytes fill one line. No empty second line may follow, and the old prop_d1 has to
    // go.
    stream.Bytes.resize(32);
    Filer("Blob").WriteStream(&stream);
    EXPECT_EQ(Stored(),
              "[Form\\HotKey5]\r\nprop_c=1\r\n"
              "prop_d0=00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\r\n");
    const TMemoryStream empty;
    Filer("Blob").WriteStream(&empty);
    EXPECT_EQ(Stored(), "[Form\\HotKey5]\r\n");
}

// The count claims two billion lines but one exists. Reading and clearing must be bounded by the
// keys really there; looping up to the count would break the generous time limit.
TEST_F(FilerTest, ADamagedCountCostsNoMoreThanTheStoredKeys) {
    manager.RegItems.Add({"Blob", "S", "prop", ""});
    Store("[S]\r\nprop_c=2000000000\r\nprop_d0=0102\r\n");
    const auto started = std::chrono::steady_clock::now();
    TMemoryStream read;
    Filer("Blob").ReadStream(&read);
    EXPECT_EQ(read.Bytes, (std::vector<std::uint8_t>{1, 2}));
    const TMemoryStream empty;
    Filer("Blob").WriteStream(&empty);
    EXPECT_EQ(Stored(), "[S]\r\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Digits pair up within a line and never across lines. "1G" has a bad digit, so the whole pair
// becomes 00; "ABC" gives AB and then the lone C as 0C, which does not join the 7 of a later line.
TEST(HexLinesTest, DecodesForgivingly) {
    EXPECT_EQ(DecodeHexLines({"0aFf", "1G", "ABC", "", "7"}),
              (std::vector<std::uint8_t>{0x0A, 0xFF, 0x00, 0xAB, 0x0C, 0x07}));
    EXPECT_TRUE(EncodeHexLines({}).empty());
}

TEST_F(FilerTest, FontsUseColourNamesWhereThereAreAny) {
    manager.RegItems.Add({"Font", "Fonts", "F", ""});
    // Bold and italic combine to the style value 3, and colour 255 has the name clRed, so the name
    // is stored instead of a number.
    const TFont written{"Times New Roman", 12, 255, TFont::fsBold | TFont::fsItalic};
    Filer("Font").WriteFont(&written);
    EXPECT_EQ(Stored(),
              "[Fonts]\r\nF_FontName=Times New Roman\r\nF_FontSize=12\r\nF_FontColor=clRed\r\n"
              "F_FontStyle=3\r\n");
    TFont read{"Arial", 9, 0, 0};
    Filer("Font").ReadFont(&read);
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_EQ(read.Size, 12);
    EXPECT_EQ(read.Color, 255);
    EXPECT_EQ(read.StyleBits, 3);

    // A size that is no number keeps the caller's 9, whereas an unknown colour text raises an
    // error. Because that stops the read midway, colour and style keep the caller's values while
    // the name has already changed.
    Store("[Fonts]\r\nF_FontName=Serif\r\nF_FontSize=big\r\nF_FontColor=bluish\r\n");
    TFont damaged{"Arial", 9, 7, 1};
    EXPECT_THROW(Filer("Font").ReadFont(&damaged), EConvertError);
    EXPECT_EQ(damaged.Name, "Serif");  // name and size are read before the colour fails
    EXPECT_EQ(damaged.Size, 9);
    EXPECT_EQ(damaged.Color, 7);
    EXPECT_EQ(damaged.StyleBits, 1);
}

// A colour without a name becomes $ and eight hex digits, zero-padded. Names are matched in any
// case but need their cl prefix, so "red" is an error. The casts are there because values from
// 0x80000000 up do not fit a positive 32-bit integer.
TEST(ColorTextTest, NamesAndHexadecimal) {
    EXPECT_EQ(ColorToString(0), "clBlack");
    EXPECT_EQ(ColorToString(7629413), "$00746A65");
    EXPECT_EQ(ColorToString(static_cast<std::int32_t>(0x8000000Fu)), "clBtnFace");
    EXPECT_EQ(ColorToString(0x1FFFFFFF), "clNone");
    EXPECT_EQ(StringToColor("CLRED"), 255);
    EXPECT_EQ(StringToColor("clInfoBk"), static_cast<std::int32_t>(0x80000018u));
    EXPECT_EQ(StringToColor("$00746A65"), 7629413);
    EXPECT_THROW(StringToColor("red"), EConvertError);
}

TEST_F(FilerTest, AnUnusableBackEndIsReportedOncePerAccess) {
    manager.RegItems.Add({"Font", "Fonts", "F", ""});
    manager.IniFileName.clear();
    TFont font{"Arial", 9, 0, 0};
    Filer("Font").ReadFont(&font);
    // A font consists of four values, name, size, colour and style, and each is a separate access
    // with its own message. The stream read below stops after a single one.
    EXPECT_EQ(Messages(), std::vector<std::string>(4, "can not create Inifile object."));
    EXPECT_EQ(font.Name, "Arial");
    messages.shown.clear();
    TMemoryStream stream;
    Filer("Font").ReadStream(&stream);
    EXPECT_EQ(Messages(), std::vector<std::string>(1, "can not create Inifile object."));

    messages.shown.clear();
    manager.RegType = TRegType::rtReg;  // with no RegDir
    EXPECT_EQ(Filer("Font").ReadValue("Fonts", "F", "d"), "d");
    EXPECT_EQ(Messages(), std::vector<std::string>(1, "can not create Registry object."));
}

// Adds an owner filled with the main form's hot keys, numbered from 1, and one item under which a
// single holder's record is stored.
class ComponentFilerTest : public FilerTest {
  protected:
    ComponentFilerTest() {
        manager.RegItems.Add({"HotKey5Component", "Form\\HotKey5", "prop", ""});
        for (int number = 1; number <= kMainFormHotKeyCount; ++number)
            holders.Add(std::make_unique<THotKey>(MainFormHotKey(number)));
    }

    // Looks the holder up again on each call, since a read may have put another object in its
    // place. The name must be that of an added holder; a component of another type makes the cast
    // throw std::bad_cast.
    THotKey& Holder(const char* name) {
        return dynamic_cast<THotKey&>(*holders.FindComponent(name));
    }
    void ReadHolder(const char* name) {
        Filer("HotKey5Component").ReadComponent(&holders, &Holder(name));
    }

    TComponentOwner holders{{&THotKey::StaticClass()}};
};

TEST_F(ComponentFilerTest, AStoredRecordReplacesTheHolder) {
    THotKey changed = MainFormHotKey(5);
    changed.SetHotKey(0x4078);  // Ctrl+F9
    Filer("HotKey5Component").WriteComponent(&changed);
    // Kept for comparing addresses only: after the read it may no longer point to a living object.
    const THotKey* before = &Holder("HotKey5");
    ReadHolder("HotKey5");
    EXPECT_NE(&Holder("HotKey5"), before);  // a new holder in the old one's place
    EXPECT_EQ(Holder("HotKey5"), changed);
    // The neighbouring holder must keep its own key.
    EXPECT_EQ(Holder("HotKey6").HotKey(), 0x4075);
}

TEST_F(ComponentFilerTest, NothingUsableStoredLeavesTheHolder) {
    // Checks the address as well as the contents, because a replacement with equal contents would
    // otherwise go unnoticed.
    const auto expectUntouched = [this](const char* why) {
        const THotKey* before = &Holder("HotKey5");
        ReadHolder("HotKey5");
        EXPECT_EQ(&Holder("HotKey5"), before) << why;
        EXPECT_EQ(Holder("HotKey5"), MainFormHotKey(5)) << why;
    };
    // Has to run before the first write, while the file does not exist yet.
    expectUntouched("nothing stored");
    const THotKey other = MainFormHotKey(6);
    Filer("HotKey5Component").WriteComponent(&other);
    expectUntouched("a record of another holder");
    // Store overwrites the whole file, so the previous record is gone. The 13 digits decode to
    // seven bytes, the last from a lone digit.
    Store("[Form\\HotKey5]\r\nprop_c=1\r\nprop_d0=5450463007544\r\n");
    expectUntouched("a damaged record");
    EXPECT_TRUE(messages.shown.empty());
}

// The same kinds work on the registry store below the manager's key.
class RegistryFilerTest : public FilerTest {
  protected:
    // The base constructor has already set the registry file, so only the back end and the key
    // below which sections live are changed.
    RegistryFilerTest() {
        manager.RegType = TRegType::rtReg;
        manager.RegDir = "Software\\Kavro";
        manager.RegItems.Add({"Word", "pword", "AsString", "Kavro"});
        manager.RegItems.Add({"Top", "\\Elsewhere\\Form1", "Top", "250"});
        manager.RegItems.Add({"Blob", "Form\\HotKey5", "prop", ""});
    }
    // Opens the store directly on the manager's file, which lets a test inspect or prepare values
    // without going through the filer.
    RegistryStore store() const { return RegistryStore(manager.RegistryFile); }
};

// The first read precedes any write and so returns the default. Integers are kept as text, hence
// "-3" can be read back as a string. A stream becomes one binary value under the bare ident,
// without the count and hex lines of the INI form.
TEST_F(RegistryFilerTest, TextsIntegersAndStreamsRoundTrip) {
    EXPECT_EQ(Filer("Word").ReadString(), "Kavro");
    Filer("Word").WriteString("main word");
    Filer("Top").WriteInteger(-3);
    TMemoryStream stream;
    stream.Bytes = {0x54, 0x50, 0x46, 0x30, 0x00};
    Filer("Blob").WriteStream(&stream);

    EXPECT_EQ(Filer("Word").ReadString(), "main word");
    EXPECT_EQ(Filer("Top").ReadInteger(), -3);
    TMemoryStream read;
    Filer("Blob").ReadStream(&read);
    EXPECT_EQ(read.Bytes, stream.Bytes);

    // A section with a leading backslash starts at HKEY_CURRENT_USER itself.
    EXPECT_EQ(store().ReadString("Software\\Kavro\\pword", "AsString"), "main word");
    EXPECT_EQ(store().ReadString("Elsewhere\\Form1", "Top"), "-3");
    EXPECT_EQ(store().ReadValue("Software\\Kavro\\Form\\HotKey5", "prop")->type, RegType::Binary);
    EXPECT_TRUE(messages.shown.empty());
}

// The two types are swapped: bytes where text is expected and text where bytes are. A mismatch is
// not treated like a missing value, so neither the default nor an untouched stream is returned
// quietly; the exception reaches the caller.
TEST_F(RegistryFilerTest, AValueOfTheWrongTypeRaisesTheRegistryError) {
    RegistryStore registry = store();
    registry.WriteBinary("Software\\Kavro\\pword", "AsString", std::vector<std::uint8_t>{1});
    registry.WriteString("Software\\Kavro\\Form\\HotKey5", "prop", "text");
    EXPECT_THROW(Filer("Word").ReadString(), ERegistryException);
    TMemoryStream read;
    EXPECT_THROW(Filer("Blob").ReadStream(&read), ERegistryException);
}

}  // namespace
}  // namespace kavro
