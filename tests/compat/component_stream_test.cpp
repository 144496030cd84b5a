// Writing hotkey holders, and reading back what was written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "compat/component_writer.h"
#include "compat/hot_key_holder.h"
#include "settings/main_window_hot_key_holders.h"
#include "stream_bytes.h"

namespace kavro {
namespace {

using enum AnchorKind;

// The size is checked on its own as well, since a wrong length is easier to read in a failure than
// two long byte dumps.
TEST(ComponentStreamWrite, HotKey5GivesItsStoredRecord) {
    const Bytes written = writeComponentStream(mainWindowHotKey(5));
    EXPECT_EQ(written.size(), 192u);
    EXPECT_EQ(written, kHotKey5Stream);
}

// The values are the single bytes that appear in the stream, not signed coordinates: a Top of -3
// is given as 0xFD.
struct PlacedHolder {
    int number;
    std::uint8_t left;
    std::uint8_t top;
    std::uint8_t keyCode;
    std::uint8_t tabOrder;
};

class PlacedHolderTest : public testing::TestWithParam<PlacedHolder> {};

// Starts from the stored HotKey5 bytes and swaps in one value after another, so any other
// difference between the two holders makes the comparison fail.
TEST_P(PlacedHolderTest, DiffersFromHotKey5OnlyInItsOwnValues) {
    const PlacedHolder& c = GetParam();
    Bytes expected = kHotKey5Stream;
    // The old and the new name are both seven characters long, so the length byte and the size of
    // the record stay the same.
    expected = replace(expected, str("HotKey5"), str("HotKey" + std::to_string(c.number)));
    // Searching for the property name along with its value keeps the swap from hitting an equal
    // byte elsewhere. This works only while the value fits tag 02, that is from -128 to 127.
    expected = replace(expected, prop("Left", {0x02, 40}), prop("Left", {0x02, c.left}));
    expected = replace(expected, prop("Top", {0x02, 0}), prop("Top", {0x02, c.top}));
    // The word is stored low byte first: 74 40 is 0x4074. Only the key changes, and 0x40, the Ctrl
    // bit, stays.
    expected = replace(expected, prop("HotKey", {0x03, 0x74, 0x40}),
                       prop("HotKey", {0x03, c.keyCode, 0x40}));
    expected = replace(expected, prop("TabOrder", {0x02, 8}), prop("TabOrder", {0x02, c.tabOrder}));
    EXPECT_EQ(writeComponentStream(mainWindowHotKey(c.number)), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PlacedHolderTest,
                         testing::Values(PlacedHolder{6, 48, 5, 0x75, 9},
                                         PlacedHolder{7, 41, 5, 0x76, 10},
                                         PlacedHolder{8, 49, 0xFD, 0x77, 11}));  // Top -3

// Holder numbers start at 1 and the count itself is included.
TEST(ComponentStreamRoundTrip, EveryMainWindowHolderReadsBackEqual) {
    for (int number = 1; number <= kMainWindowHotKeyCount; ++number) {
        SCOPED_TRACE(number);
        const HotKeyHolder holder = mainWindowHotKey(number);
        EXPECT_EQ(readOneHotKey(writeComponentStream(holder)), holder);
    }
}

// One change to HotKey5, the bytes it must write (each somewhere in the
// stream) and the property names that must not appear.
struct WriteCase {
    const char* name;
    // Applied to a fresh HotKey5, so the cases do not affect each other.
    std::function<void(HotKeyHolder&)> change;
    std::vector<Bytes> present;
    // Plain names; the test adds the length byte before it searches.
    std::vector<std::string> absent;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ComponentStreamWriteTest : public testing::TestWithParam<WriteCase> {};

// `present` and `absent` look at the bytes, and the final comparison covers every property a case
// does not list. A change that the writer leaves out without reason therefore still fails.
TEST_P(ComponentStreamWriteTest, WritesTheValueAndReadsItBack) {
    const WriteCase& c = GetParam();
    HotKeyHolder holder = mainWindowHotKey(5);
    c.change(holder);
    const Bytes written = writeComponentStream(holder);
    for (const Bytes& bytes : c.present) {
        EXPECT_TRUE(contains(written, bytes)) << testing::PrintToString(bytes);
    }
    for (const std::string& property : c.absent) {
        // The length byte that str() puts in front matters here: 04 Hint does not match inside 08
        // ShowHint, nor 08 BiDiMode inside ParentBiDiMode.
        EXPECT_FALSE(contains(written, str(property))) << property;
    }
    EXPECT_EQ(readOneHotKey(written), holder);
}

// A set is tag 0B, its member names and an empty name as the end mark. With no names this gives 0B
// 00, the empty set.
Bytes modifiersValue(std::initializer_list<std::string_view> names) {
    Bytes value{0x0B};
    for (std::string_view name : names) value = cat({value, str(name)});
    return cat({value, {0x00}});
}

// Left has no narrow range of its own, so it can carry any 32-bit value through the writer.
Bytes leftAt(std::int32_t left) {
    HotKeyHolder holder = mainWindowHotKey(5);
    holder.left = left;
    return writeComponentStream(holder);
}

// AltF5 shows why the wider tag matters: two bytes would read back as a negative number and be
// refused, while 0x6074 still fits. NoHotKey writes its zero and its empty set and does not leave
// them out. In DefaultsAreLeftOut only TabOrder has to be changed, to -1, as HotKey5 holds 8. The
// two hint cases stand on either side of what a one-byte length can hold: 256 becomes tag 0C with
// the length 00 01 00 00.
INSTANTIATE_TEST_SUITE_P(
    Table, ComponentStreamWriteTest,
    testing::Values(
        // The shortcut word is unsigned: from 0x8000 up it needs four bytes.
        WriteCase{"AltF5",
                  [](HotKeyHolder& h) { h.setHotKey(0x8074); },
                  {prop("HotKey", hex("0474800000")), prop("Modifiers", modifiersValue({"hkAlt"}))},
                  {}},
        WriteCase{"ShiftCtrlF5",
                  [](HotKeyHolder& h) { h.setHotKey(0x6074); },
                  {prop("HotKey", hex("037460")),
                   prop("Modifiers", modifiersValue({"hkShift", "hkCtrl"}))},
                  {}},
        WriteCase{"NoHotKey",
                  [](HotKeyHolder& h) { h.setHotKey(0); },
                  {prop("HotKey", hex("0200")), prop("Modifiers", hex("0B00"))},
                  {}},
        WriteCase{"ExtendedModifier",
                  [](HotKeyHolder& h) { h.modifiers.include(ShortCutModifier::Ext); },
                  {prop("Modifiers", modifiersValue({"hkCtrl", "hkExt"}))},
                  {}},
        WriteCase{"DefaultsAreLeftOut",
                  [](HotKeyHolder& h) { h.tabOrder = -1; },
                  {},
                  {"Tag", "Cursor", "Hint", "HelpContext", "Anchors", "AutoSize", "BiDiMode",
                   "Constraints.MaxHeight", "Enabled", "ParentBiDiMode", "ParentShowHint",
                   "PopupMenu", "ShowHint", "TabOrder", "TabStop", "OnEnter"}},
        WriteCase{"ParentFlagsOffWriteTheirValuesEvenAtDefault",
                  [](HotKeyHolder& h) {
                      // With the parent flags off, BiDiMode and ShowHint count as the control's
                      // own and are written even though HotKey5 leaves them at their defaults.
                      h.parentBiDiMode = false;
                      h.parentShowHint = false;
                  },
                  {prop("BiDiMode", ident("bdLeftToRight")), prop("ParentBiDiMode", {0x08}),
                   prop("ParentShowHint", {0x08}), prop("ShowHint", {0x08})},
                  {}},
        WriteCase{
            "EveryOtherProperty",
            [](HotKeyHolder& h) {
                h.tag = -1;
                // No cursor name belongs to 7, so it goes out as a number; NamedCursorByName
                // covers the other form.
                h.cursor = 7;
                h.helpContext = 1000;
                h.anchors = {Bottom, Left};
                h.autoSize = false;
                // Four different numbers, so that two limits swapped by the writer would show.
                h.constraints = {.maxHeight = 1, .maxWidth = 2, .minHeight = 3, .minWidth = 4};
                h.enabled = false;
                // Has to be a component the test owner knows, or reading the stream back fails
                // with "not found". The same holds for the handler name below.
                h.popupMenu = "PopupMenu1";
                h.tabStop = false;
                h.onEnter = h.onExit = h.onMouseDown = h.onMouseMove = h.onMouseUp = "HotKeyEnter";
            },
            {prop("Tag", hex("02FF")), prop("Cursor", hex("0207")),
             prop("HelpContext", hex("03E803")),
             // Members by ordinal, whatever order they were given in.
             prop("Anchors", cat({{0x0B}, str("akLeft"), str("akBottom"), {0x00}})),
             prop("AutoSize", {0x08}), prop("Constraints.MaxHeight", hex("0201")),
             prop("Constraints.MaxWidth", hex("0202")), prop("Constraints.MinHeight", hex("0203")),
             prop("Constraints.MinWidth", hex("0204")), prop("Enabled", {0x08}),
             prop("PopupMenu", ident("PopupMenu1")), prop("TabStop", {0x08}),
             prop("OnEnter", ident("HotKeyEnter")), prop("OnMouseUp", ident("HotKeyEnter"))},
            {}},
        WriteCase{"EmptyAnchorsDifferFromTheDefault",
                  [](HotKeyHolder& h) { h.anchors = {}; },
                  {prop("Anchors", hex("0B00"))},
                  {}},
        WriteCase{"NamedCursorByName",
                  [](HotKeyHolder& h) { h.cursor = kCursorHandPoint; },
                  {prop("Cursor", ident("crHandPoint"))},
                  {}},
        WriteCase{"HintOf255BytesIsShort",
                  [](HotKeyHolder& h) { h.hint = std::string(255, 'x'); },
                  {cat({str("Hint"), {0x06}, str(std::string(255, 'x'))})},
                  {}},
        WriteCase{"HintOf256BytesIsLong",
                  [](HotKeyHolder& h) { h.hint = std::string(256, 'x'); },
                  {cat({str("Hint"), hex("0C00010000"), Bytes(256, 'x')})},
                  {}}),
    paramName<WriteCase>);

// Every property must be away from its default or it would not be written and the search would
// miss it. BiDiMode and ShowHint are not set here: switching off the parent flags is enough to
// bring them out.
TEST(ComponentStreamWrite, WritesPropertiesInTheirPublishedOrder) {
    HotKeyHolder holder = mainWindowHotKey(5);
    holder.tag = 1;
    holder.cursor = kCursorCross;
    holder.hint = "hint";
    holder.helpContext = 1;
    holder.anchors = {};
    holder.autoSize = false;
    holder.parentBiDiMode = false;
    holder.constraints = {.maxHeight = 1, .maxWidth = 1, .minHeight = 1, .minWidth = 1};
    holder.enabled = false;
    holder.parentShowHint = false;
    holder.popupMenu = "PopupMenu1";
    holder.tabStop = false;
    holder.onEnter = holder.onExit = holder.onMouseDown = holder.onMouseMove = holder.onMouseUp =
        "HotKeyEnter";
    const Bytes written = writeComponentStream(holder);

    std::istringstream order(
        "Tag Left Top Width Height Cursor Hint HelpContext Anchors AutoSize BiDiMode "
        "Constraints.MaxHeight Constraints.MaxWidth Constraints.MinHeight Constraints.MinWidth "
        "Enabled HotKey InvalidKeys Modifiers ParentBiDiMode ParentShowHint PopupMenu ShowHint "
        "TabOrder TabStop Visible OnEnter OnExit OnMouseDown OnMouseMove OnMouseUp");
    auto from = written.begin();
    for (std::string property; order >> property;) {
        const Bytes name = str(property);
        // Each search starts at the previous match, so a name that stands too early is not found.
        // The length byte keeps Hint from matching within ParentShowHint, and PopupMenu from
        // matching the value PopupMenu1.
        from = std::search(from, written.end(), name.begin(), name.end());
        // Stops at the first miss, because `from` is then the end and each later name would fail
        // too.
        ASSERT_NE(from, written.end()) << property << " missing or out of order";
    }
    EXPECT_EQ(readOneHotKey(written), holder);
}

// Both parent flags are still on, so the two changes leave no trace in the stream. They cannot be
// read back, which is why this test compares bytes and not holders.
TEST(ComponentStreamWrite, ValuesThatFollowTheParentAreLeftOut) {
    HotKeyHolder holder = mainWindowHotKey(5);
    holder.showHint = true;
    holder.biDiMode = BiDiMode::RightToLeft;
    EXPECT_EQ(writeComponentStream(holder), kHotKey5Stream);
}

struct IntegerCase {
    std::int32_t value;
    Bytes bytes;
};

// Values sit on both sides of each limit: 127 is 02 7F, while 128 needs 03 80 00. Negative numbers
// are two's complement, low byte first, so -129 is 03 7F FF.
TEST(ComponentStreamWrite, IntegersTakeTheSmallestTagThatHoldsThem) {
    const IntegerCase cases[] = {
        {127, hex("027F")},         {-128, hex("0280")},         {128, hex("038000")},
        {-129, hex("037FFF")},      {32767, hex("03FF7F")},      {-32768, hex("030080")},
        {32768, hex("0400800000")}, {-32769, hex("04FF7FFFFF")}, {INT32_MIN, hex("0400000080")},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.value);
        const Bytes written = leftAt(c.value);
        EXPECT_TRUE(contains(written, prop("Left", c.bytes)));
        // Reading back checks the sign as well: 02 80 must come out as -128, not 128.
        EXPECT_EQ(readOneHotKey(written).left, c.value);
    }
}

TEST(ComponentStreamWrite, NamesLongerThan255BytesAreCut) {
    HotKeyHolder holder = mainWindowHotKey(5);
    holder.name = std::string(300, 'H');
    const Bytes written = writeComponentStream(holder);
    // Left follows the 255th letter directly, which shows that the other 45 are dropped and do not
    // spill into the property list.
    EXPECT_TRUE(contains(written, cat({str("THotKey"), str(std::string(255, 'H')), str("Left")})));
    // Only the name is compared, since the holder read back has the short name and cannot equal
    // the one written.
    EXPECT_EQ(readOneHotKey(written).name, std::string(255, 'H'));
}

}  // namespace
}  // namespace kavro
