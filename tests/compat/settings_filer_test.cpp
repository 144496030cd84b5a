#include "compat/settings_filer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "compat/component_owner.h"
#include "compat/font_color_text.h"
#include "compat/hex_lines.h"
#include "compat/hot_key_holder.h"
#include "compat/integer_text.h"
#include "compat/registry_store.h"
#include "compat/settings_manager.h"
#include "settings/main_window_hot_key_holders.h"
#include "support/fake_services.h"
#include "support/temp_folder.h"

namespace kavro {
namespace {

class FilerTest : public testing::Test {
  protected:
    FilerTest() {
        manager.setStoreKind(SettingsStoreKind::Ini);
        manager.setIniFileName((folder / "kavro.ini").string());
        manager.setRegistryFile(folder / "registry.reg");
    }

    SettingsFiler& filerFor(const char* name) { return manager.filerByName(name); }
    void store(const std::string& text) { writeFileBytes(manager.iniFileName(), text); }
    std::string stored() const { return readFileBytes(manager.iniFileName()); }
    std::vector<std::string> messageBox() const {
        std::vector<std::string> texts;
        for (const auto& message : messages.shown) texts.push_back(message.text);
        return texts;
    }

    TempFolder folder;
    RecordingMessageBox messages;
    SettingsManager manager{messages, [] { return std::string("Kavro"); }};
};

TEST_F(FilerTest, LookupIgnoresCaseAndPrefersTheFirstItem) {
    manager.items().add({"Form1Top", "Form\\Form1", "Top", "250"});
    manager.items().add({"FORM1TOP", "Other", "Top", "7"});
    SettingsFiler& first = filerFor("form1top");
    EXPECT_EQ(first.item(), &manager.items().at(0));
    EXPECT_EQ(first.readInteger(), 250);
    manager.items().add({"Second", "S", "K", "x"});
    SettingsFiler& second = filerFor("second");
    EXPECT_EQ(&first, &second);  // one filer, aimed by the latest lookup
    EXPECT_EQ(first.readString(), "x");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FilerTest, AnUnknownNameIsReportedAndTheFilerDoesNothing) {
    manager.items().add({"Form1Top", "Form\\Form1", "Top", "250"});
    SettingsFiler& filer = filerFor("");
    ASSERT_EQ(messageBox(), std::vector<std::string>{"['  '] is invalid."});
    EXPECT_EQ(messages.shown[0].caption, "Kavro");
    EXPECT_EQ(filer.item(), nullptr);
    EXPECT_EQ(filer.readInteger(), 0);
    EXPECT_FALSE(filer.readBool());
    EXPECT_EQ(filer.readString(), "");
    filer.writeString("lost");
    filer.writeInteger(5);
    EXPECT_FALSE(std::filesystem::exists(manager.iniFileName()));
    filerFor("Form1Tops");
    EXPECT_EQ(messageBox().back(), "[' Form1Tops '] is invalid.");
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST(ManagerTest, StartsEmptyOnTheRegistry) {
    RecordingMessageBox messages;
    SettingsManager manager(messages, [] { return std::string(); });
    EXPECT_EQ(manager.storeKind(), SettingsStoreKind::Registry);
    EXPECT_EQ(manager.iniFileName(), "");
    EXPECT_EQ(manager.registryKey(), "");
    EXPECT_EQ(manager.items().count(), 0u);
    EXPECT_THROW(manager.items().at(0), std::out_of_range);
}

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(IntegerTextTest, WholeTextMustBeOneInteger) {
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
    for (const IntegerCase& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
}

TEST_F(FilerTest, BooleansCountOnlyTheLowestByteOfAnInteger) {
    manager.items().add({"Flag", "Form\\sec1", "Checked", "False"});
    const std::pair<const char*, bool> stored[] = {
        {"1", true},    {"True", false}, {"yes", false}, {"2", true},  {"-1", true},
        {"256", false}, {" 1", true},    {"", false},    {"0", false}, {"$101", true},
    };
    for (const auto& [text, expected] : stored) {
        store(std::string("[Form\\sec1]\r\nChecked=") + text + "\r\n");
        EXPECT_EQ(filerFor("Flag").readBool(), expected) << text;
    }
}

TEST_F(FilerTest, AbsentBooleansFollowTheDefaultRule) {
    const std::pair<const char*, bool> defaults[] = {
        {"false", false}, {"", false},   {"no", false}, {"2", false},
        {"True", true},   {"yes", true}, {"1", true},   {"tRuE", true},
    };
    manager.items().add({});
    for (const auto& [text, expected] : defaults) {
        manager.items().setItem(0, {"Flag", "Form\\sec1", "Checked", text});
        EXPECT_EQ(filerFor("Flag").readBool(), expected) << text;
    }
}

TEST_F(FilerTest, EmptySectionOrIdentReadsDefaultsAndStoresNothing) {
    manager.items().add({"NoSection", "", "Top", "42"});
    manager.items().add({"NoIdent", "Form", "", "yes"});
    EXPECT_EQ(filerFor("NoSection").readString(), "42");
    EXPECT_EQ(filerFor("NoSection").readInteger(), 42);
    EXPECT_TRUE(filerFor("NoIdent").readBool());
    filerFor("NoSection").writeInteger(1);
    filerFor("NoIdent").writeString("x");
    EXPECT_FALSE(std::filesystem::exists(manager.iniFileName()));
    // The other kinds add suffixes, so with no ident they use bare suffixes.
    StoredFont font{"Arial", 9, 0, 0};
    filerFor("NoIdent").writeFont(font);
    EXPECT_EQ(stored(),
              "[Form]\r\n_FontName=Arial\r\n_FontSize=9\r\n_FontColor=clBlack\r\n"
              "_FontStyle=0\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FilerTest, APresentEmptyValueIsNotTheDefault) {
    manager.items().add({"Word", "pword", "AsString", "Kavro"});
    manager.items().add({"Top", "pword", "Top", "250"});
    manager.items().add({"List", "pword", "L", ""});
    store("[pword]\r\nAsString=\r\nTop=\r\nL_ItemCount=\r\n");
    EXPECT_EQ(filerFor("Word").readString(), "");
    EXPECT_EQ(filerFor("Top").readInteger(), 0);
    StringList list{"old"};
    filerFor("List").readStrings(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(FilerTest, ListsLeaveNoStaleKeys) {
    manager.items().add({"List", "Lists", "L", ""});
    const StringList five{"a", "b", "c", "d", "e"};
    filerFor("List").writeStrings(five);
    EXPECT_EQ(stored(),
              "[Lists]\r\nL_ItemCount=5\r\nL_Item0=a\r\nL_Item1=b\r\nL_Item2=c\r\nL_Item3=d\r\n"
              "L_Item4=e\r\n");
    const StringList two{"x", "y"};
    filerFor("List").writeStrings(two);
    EXPECT_EQ(stored(), "[Lists]\r\nL_ItemCount=2\r\nL_Item0=x\r\nL_Item1=y\r\n");
    StringList read;
    filerFor("List").readStrings(read);
    EXPECT_EQ(read, two);
    const StringList none;
    filerFor("List").writeStrings(none);
    EXPECT_EQ(stored(), "[Lists]\r\n");
}

TEST_F(FilerTest, StreamsAreHexLinesOf32Bytes) {
    manager.items().add({"Blob", "Form\\HotKey5", "prop", ""});
    MemoryStream stream;
    for (int i = 0; i < 33; ++i) stream.bytes.push_back(static_cast<std::uint8_t>(i * 7));
    stream.position = stream.bytes.size();  // the whole stream is stored anyway
    filerFor("Blob").writeStream(stream);
    EXPECT_EQ(stored(),
              "[Form\\HotKey5]\r\nprop_c=2\r\n"
              "prop_d0=00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\r\n"
              "prop_d1=E0\r\n");

    MemoryStream read;
    read.bytes = {0xAA, 0xBB};
    read.position = 1;  // reading appends at the position
    filerFor("Blob").readStream(read);
    ASSERT_EQ(read.bytes.size(), 34u);
    EXPECT_EQ(read.bytes[0], 0xAA);
    EXPECT_EQ(read.bytes[1], 0x00);
    EXPECT_EQ(read.bytes[33], 0xE0);

    stream.bytes.resize(32);
    filerFor("Blob").writeStream(stream);
    EXPECT_EQ(stored(),
              "[Form\\HotKey5]\r\nprop_c=1\r\n"
              "prop_d0=00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\r\n");
    const MemoryStream empty;
    filerFor("Blob").writeStream(empty);
    EXPECT_EQ(stored(), "[Form\\HotKey5]\r\n");
}

TEST_F(FilerTest, ADamagedCountCostsNoMoreThanTheStoredKeys) {
    manager.items().add({"Blob", "S", "prop", ""});
    store("[S]\r\nprop_c=2000000000\r\nprop_d0=0102\r\n");
    const auto started = std::chrono::steady_clock::now();
    MemoryStream read;
    filerFor("Blob").readStream(read);
    EXPECT_EQ(read.bytes, (std::vector<std::uint8_t>{1, 2}));
    const MemoryStream empty;
    filerFor("Blob").writeStream(empty);
    EXPECT_EQ(stored(), "[S]\r\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// In a batch the filer's accesses stay in memory until the commit; without
// one, or on another file than the batch's, each access goes to the file.
TEST_F(FilerTest, ABatchKeepsTheWritesInMemoryUntilItsCommit) {
    manager.items().add({"List", "Lists", "L", ""});
    manager.items().add({"Word", "pword", "AsString", "Kavro"});
    store("[Lists]\r\nL_ItemCount=3\r\nL_Item0=a\r\nL_Item1=b\r\nL_Item2=c\r\n");
    const StringList two{"x", "y"};
    {
        SettingsBatch batch(manager);
        EXPECT_THROW(SettingsBatch{manager}, std::logic_error);
        filerFor("List").writeStrings(two);
        filerFor("Word").writeString("mine");
        EXPECT_EQ(filerFor("Word").readString(), "mine");
        StringList read;
        filerFor("List").readStrings(read);
        EXPECT_EQ(read, two);
        EXPECT_EQ(stored(), "[Lists]\r\nL_ItemCount=3\r\nL_Item0=a\r\nL_Item1=b\r\nL_Item2=c\r\n");
        batch.commit();
    }
    const std::string committed =
        "[Lists]\r\nL_ItemCount=2\r\nL_Item0=x\r\nL_Item1=y\r\n[pword]\r\nAsString=mine\r\n";
    EXPECT_EQ(stored(), committed);

    {
        // Ended without a commit, as after an error: nothing is written.
        SettingsBatch batch(manager);
        filerFor("Word").writeString("lost");
    }
    EXPECT_EQ(stored(), committed);

    {
        SettingsBatch batch(manager);
        const std::string batchFile = manager.iniFileName();
        manager.setIniFileName((folder / "other.ini").string());
        filerFor("Word").writeString("other");
        EXPECT_EQ(readFileBytes(folder / "other.ini"), "[pword]\r\nAsString=other\r\n");
        manager.setIniFileName(batchFile);
    }
    filerFor("Word").writeString("direct");
    EXPECT_EQ(stored(),
              "[Lists]\r\nL_ItemCount=2\r\nL_Item0=x\r\nL_Item1=y\r\n[pword]\r\n"
              "AsString=direct\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST(HexLinesTest, DecodesForgivingly) {
    EXPECT_EQ(decodeHexLines({"0aFf", "1G", "ABC", "", "7"}),
              (std::vector<std::uint8_t>{0x0A, 0xFF, 0x00, 0xAB, 0x0C, 0x07}));
    EXPECT_TRUE(encodeHexLines({}).empty());
}

TEST_F(FilerTest, FontsUseColourNamesWhereThereAreAny) {
    manager.items().add({"Font", "Fonts", "F", ""});
    const StoredFont written{"Times New Roman", 12, 255, StoredFont::Bold | StoredFont::Italic};
    filerFor("Font").writeFont(written);
    EXPECT_EQ(stored(),
              "[Fonts]\r\nF_FontName=Times New Roman\r\nF_FontSize=12\r\nF_FontColor=clRed\r\n"
              "F_FontStyle=3\r\n");
    StoredFont read{"Arial", 9, 0, 0};
    filerFor("Font").readFont(read);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.size, 12);
    EXPECT_EQ(read.color, 255);
    EXPECT_EQ(read.styleBits, 3);

    store("[Fonts]\r\nF_FontName=Serif\r\nF_FontSize=big\r\nF_FontColor=bluish\r\n");
    StoredFont damaged{"Arial", 9, 7, 1};
    EXPECT_THROW(filerFor("Font").readFont(damaged), ConvertError);
    EXPECT_EQ(damaged.name, "Serif");  // name and size are read before the colour fails
    EXPECT_EQ(damaged.size, 9);
    EXPECT_EQ(damaged.color, 7);
    EXPECT_EQ(damaged.styleBits, 1);
}

TEST(ColorTextTest, NamesAndHexadecimal) {
    EXPECT_EQ(colorToString(0), "clBlack");
    EXPECT_EQ(colorToString(7629413), "$00746A65");
    EXPECT_EQ(colorToString(static_cast<std::int32_t>(0x8000000Fu)), "clBtnFace");
    EXPECT_EQ(colorToString(0x1FFFFFFF), "clNone");
    EXPECT_EQ(stringToColor("CLRED"), 255);
    EXPECT_EQ(stringToColor("clInfoBk"), static_cast<std::int32_t>(0x80000018u));
    EXPECT_EQ(stringToColor("$00746A65"), 7629413);
    EXPECT_THROW(stringToColor("red"), ConvertError);
}

TEST_F(FilerTest, AnUnusableBackEndIsReportedOncePerAccess) {
    manager.items().add({"Font", "Fonts", "F", ""});
    manager.setIniFileName({});
    StoredFont font{"Arial", 9, 0, 0};
    filerFor("Font").readFont(font);
    EXPECT_EQ(messageBox(), std::vector<std::string>(4, "can not create Inifile object."));
    EXPECT_EQ(font.name, "Arial");
    messages.shown.clear();
    MemoryStream stream;
    filerFor("Font").readStream(stream);
    EXPECT_EQ(messageBox(), std::vector<std::string>(1, "can not create Inifile object."));

    messages.shown.clear();
    manager.setStoreKind(SettingsStoreKind::Registry);  // with no registryKey
    EXPECT_EQ(filerFor("Font").readValue("Fonts", "F", "d"), "d");
    EXPECT_EQ(messageBox(), std::vector<std::string>(1, "can not create Registry object."));
}

class ComponentFilerTest : public FilerTest {
  protected:
    ComponentFilerTest() {
        manager.items().add({"HotKey5Component", "Form\\HotKey5", "prop", ""});
        for (int number = 1; number <= kMainWindowHotKeyCount; ++number)
            holders.add(std::make_unique<HotKeyHolder>(mainWindowHotKey(number)));
    }

    HotKeyHolder& holder(const char* name) {
        return dynamic_cast<HotKeyHolder&>(*holders.findComponent(name));
    }
    void readHolder(const char* name) {
        filerFor("HotKey5Component").readComponent(holders, holder(name));
    }

    ComponentOwner holders{{&HotKeyHolder::staticClass()}};
};

TEST_F(ComponentFilerTest, AStoredRecordReplacesTheHolder) {
    HotKeyHolder changed = mainWindowHotKey(5);
    changed.setHotKey(0x4078);  // Ctrl+F9
    filerFor("HotKey5Component").writeComponent(changed);
    const HotKeyHolder* before = &holder("HotKey5");
    readHolder("HotKey5");
    EXPECT_NE(&holder("HotKey5"), before);  // a new holder in the old one's place
    EXPECT_EQ(holder("HotKey5"), changed);
    EXPECT_EQ(holder("HotKey6").hotKey(), 0x4075);
}

TEST_F(ComponentFilerTest, NothingUsableStoredLeavesTheHolder) {
    const auto expectUntouched = [this](const char* why) {
        const HotKeyHolder* before = &holder("HotKey5");
        readHolder("HotKey5");
        EXPECT_EQ(&holder("HotKey5"), before) << why;
        EXPECT_EQ(holder("HotKey5"), mainWindowHotKey(5)) << why;
    };
    expectUntouched("nothing stored");
    const HotKeyHolder other = mainWindowHotKey(6);
    filerFor("HotKey5Component").writeComponent(other);
    expectUntouched("a record of another holder");
    store("[Form\\HotKey5]\r\nprop_c=1\r\nprop_d0=5450463007544\r\n");
    expectUntouched("a damaged record");
    EXPECT_TRUE(messages.shown.empty());
}

// The same kinds work on the registry store below the manager's key.
class RegistryFilerTest : public FilerTest {
  protected:
    RegistryFilerTest() {
        manager.setStoreKind(SettingsStoreKind::Registry);
        manager.setRegistryKey("Software\\Kavro");
        manager.items().add({"Word", "pword", "AsString", "Kavro"});
        manager.items().add({"Top", "\\Elsewhere\\Form1", "Top", "250"});
        manager.items().add({"Blob", "Form\\HotKey5", "prop", ""});
    }
    RegistryStore store() const { return RegistryStore(manager.registryFile()); }
};

TEST_F(RegistryFilerTest, TextsIntegersAndStreamsRoundTrip) {
    EXPECT_EQ(filerFor("Word").readString(), "Kavro");
    filerFor("Word").writeString("main word");
    filerFor("Top").writeInteger(-3);
    MemoryStream stream;
    stream.bytes = {0x54, 0x50, 0x46, 0x30, 0x00};
    filerFor("Blob").writeStream(stream);

    EXPECT_EQ(filerFor("Word").readString(), "main word");
    EXPECT_EQ(filerFor("Top").readInteger(), -3);
    MemoryStream read;
    filerFor("Blob").readStream(read);
    EXPECT_EQ(read.bytes, stream.bytes);

    // A section with a leading backslash starts at HKEY_CURRENT_USER itself.
    EXPECT_EQ(store().readString("Software\\Kavro\\pword", "AsString"), "main word");
    EXPECT_EQ(store().readString("Elsewhere\\Form1", "Top"), "-3");
    EXPECT_EQ(store().readValue("Software\\Kavro\\Form\\HotKey5", "prop")->type, RegType::Binary);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RegistryFilerTest, AValueOfTheWrongTypeRaisesTheRegistryError) {
    RegistryStore registry = store();
    registry.writeBinary("Software\\Kavro\\pword", "AsString", std::vector<std::uint8_t>{1});
    registry.writeString("Software\\Kavro\\Form\\HotKey5", "prop", "text");
    EXPECT_THROW(filerFor("Word").readString(), RegistryError);
    MemoryStream read;
    EXPECT_THROW(filerFor("Blob").readStream(read), RegistryError);
}

}  // namespace
}  // namespace kavro
