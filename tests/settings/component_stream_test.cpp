// Writing hotkey holders, and reading back what was written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/component_writer.h"
#include "settings/hot_key.h"
#include "settings/main_form_hot_keys.h"
#include "stream_bytes.h"

namespace kavro {
namespace {

using enum TAnchorKind;

TEST(ComponentStreamWrite, HotKey5GivesItsStoredRecord) {
    const Bytes written = WriteComponentStream(MainFormHotKey(5));
    EXPECT_EQ(written.size(), 192u);
    EXPECT_EQ(written, kHotKey5Stream);
}

// Coordinates and tab order are held as the raw byte that follows tag 02, which is signed in the
// stream; a negative position is therefore given in two's complement, 0xFD for -3.
struct PlacedHolder {
    int number;
    std::uint8_t left;
    std::uint8_t top;
    std::uint8_t keyCode;
    std::uint8_t tabOrder;
};

class PlacedHolderTest : public testing::TestWithParam<PlacedHolder> {};

TEST_P(PlacedHolderTest, DiffersFromHotKey5OnlyInItsOwnValues) {
    const PlacedHolder& c = GetParam();
    Bytes expected = kHotKey5Stream;
    expected = Replace(expected, Str("HotKey5"), Str("HotKey" + std::to_string(c.number)));
    expected = Replace(expected, Prop("Left", {0x02, 40}), Prop("Left", {0x02, c.left}));
    expected = Replace(expected, Prop("Top", {0x02, 0}), Prop("Top", {0x02, c.top}));
    expected = Replace(expected, Prop("HotKey", {0x03, 0x74, 0x40}),
                       Prop("HotKey", {0x03, c.keyCode, 0x40}));
    expected = Replace(expected, Prop("TabOrder", {0x02, 8}), Prop("TabOrder", {0x02, c.tabOrder}));
    EXPECT_EQ(WriteComponentStream(MainFormHotKey(c.number)), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PlacedHolderTest,
                         testing::Values(PlacedHolder{6, 48, 5, 0x75, 9},
                                         PlacedHolder{7, 41, 5, 0x76, 10},
                                         PlacedHolder{8, 49, 0xFD, 0x77, 11}));  // Top -3

TEST(ComponentStreamRoundTrip, EveryMainFormHolderReadsBackEqual) {
    for (int number = 1; number <= kMainFormHotKeyCount; ++number) {
        SCOPED_TRACE(number);
        const THotKey holder = MainFormHotKey(number);
        EXPECT_EQ(ReadOneHotKey(WriteComponentStream(holder)), holder);
    }
}

// One change to HotKey5, the bytes it must write (each somewhere in the
// stream) and the property names that must not appear.
struct WriteCase {
    const char* name;
    std::function<void(THotKey&)> change;
    std::vector<Bytes> present;
    std::vector<std::string> absent;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ComponentStreamWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(ComponentStreamWriteTest, WritesTheValueAndReadsItBack) {
    const WriteCase& c = GetParam();
    THotKey holder = MainFormHotKey(5);
    c.change(holder);
    const Bytes written = WriteComponentStream(holder);
    for (const Bytes& bytes : c.present) {
        EXPECT_TRUE(Contains(written, bytes)) << testing::PrintToString(bytes);
    }
    for (const std::string& property : c.absent) {
        EXPECT_FALSE(Contains(written, Str(property))) << property;
    }
    EXPECT_EQ(ReadOneHotKey(written), holder);
}

Bytes ModifiersValue(std::initializer_list<std::string_view> names) {
    Bytes value{0x0B};
    for (std::string_view name : names) value = Cat({value, Str(name)});
    return Cat({value, {0x00}});
}

Bytes LeftAt(std::int32_t left) {
    THotKey holder = MainFormHotKey(5);
    holder.Left = left;
    return WriteComponentStream(holder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComponentStreamWriteTest,
    testing::Values(
        // The shortcut word is unsigned: from 0x8000 up it needs four bytes.
        WriteCase{"AltF5",
                  [](THotKey& h) { h.SetHotKey(0x8074); },
                  {Prop("HotKey", Hex("0474800000")), Prop("Modifiers", ModifiersValue({"hkAlt"}))},
                  {}},
        WriteCase{"ShiftCtrlF5",
                  [](THotKey& h) { h.SetHotKey(0x6074); },
                  {Prop("HotKey", Hex("037460")),
                   Prop("Modifiers", ModifiersValue({"hkShift", "hkCtrl"}))},
                  {}},
        WriteCase{"NoHotKey",
                  [](THotKey& h) { h.SetHotKey(0); },
                  {Prop("HotKey", Hex("0200")), Prop("Modifiers", Hex("0B00"))},
                  {}},
        WriteCase{"ExtendedModifier",
                  [](THotKey& h) { h.Modifiers.Include(THKModifier::hkExt); },
                  {Prop("Modifiers", ModifiersValue({"hkCtrl", "hkExt"}))},
                  {}},
        WriteCase{"DefaultsAreLeftOut",
                  [](THotKey& h) { h.TabOrder = -1; },
                  {},
                  {"Tag", "Cursor", "Hint", "HelpContext", "Anchors", "AutoSize", "BiDiMode",
                   "Constraints.MaxHeight", "Enabled", "ParentBiDiMode", "ParentShowHint",
                   "PopupMenu", "ShowHint", "TabOrder", "TabStop", "OnEnter"}},
        WriteCase{"ParentFlagsOffWriteTheirValuesEvenAtDefault",
                  [](THotKey& h) {
                      h.ParentBiDiMode = false;
                      h.ParentShowHint = false;
                  },
                  {Prop("BiDiMode", Ident("bdLeftToRight")), Prop("ParentBiDiMode", {0x08}),
                   Prop("ParentShowHint", {0x08}), Prop("ShowHint", {0x08})},
                  {}},
        WriteCase{
            "EveryOtherProperty",
            [](THotKey& h) {
                h.Tag = -1;
                h.Cursor = 7;
                h.HelpContext = 1000;
                h.Anchors = {akBottom, akLeft};
                h.AutoSize = false;
                h.Constraints = {.MaxHeight = 1, .MaxWidth = 2, .MinHeight = 3, .MinWidth = 4};
                h.Enabled = false;
                h.PopupMenu = "PopupMenu1";
                h.TabStop = false;
                h.OnEnter = h.OnExit = h.OnMouseDown = h.OnMouseMove = h.OnMouseUp = "HotKeyEnter";
            },
            {Prop("Tag", Hex("02FF")), Prop("Cursor", Hex("0207")),
             Prop("HelpContext", Hex("03E803")),
             // Members by ordinal, whatever order they were given in.
             Prop("Anchors", Cat({{0x0B}, Str("akLeft"), Str("akBottom"), {0x00}})),
             Prop("AutoSize", {0x08}), Prop("Constraints.MaxHeight", Hex("0201")),
             Prop("Constraints.MaxWidth", Hex("0202")), Prop("Constraints.MinHeight", Hex("0203")),
             Prop("Constraints.MinWidth", Hex("0204")), Prop("Enabled", {0x08}),
             Prop("PopupMenu", Ident("PopupMenu1")), Prop("TabStop", {0x08}),
             Prop("OnEnter", Ident("HotKeyEnter")), Prop("OnMouseUp", Ident("HotKeyEnter"))},
            {}},
        WriteCase{"EmptyAnchorsDifferFromTheDefault",
                  [](THotKey& h) { h.Anchors = {}; },
                  {Prop("Anchors", Hex("0B00"))},
                  {}},
        WriteCase{"NamedCursorByName",
                  [](THotKey& h) { h.Cursor = crHandPoint; },
                  {Prop("Cursor", Ident("crHandPoint"))},
                  {}},
        WriteCase{"HintOf255BytesIsShort",
                  [](THotKey& h) { h.Hint = std::string(255, 'x'); },
                  {Cat({Str("Hint"), {0x06}, Str(std::string(255, 'x'))})},
                  {}},
        WriteCase{"HintOf256BytesIsLong",
                  [](THotKey& h) { h.Hint = std::string(256, 'x'); },
                  {Cat({Str("Hint"), Hex("0C00010000"), Bytes(256, 'x')})},
                  {}}),
    ParamName<WriteCase>);

TEST(ComponentStreamWrite, WritesPropertiesInTheirPublishedOrder) {
    THotKey holder = MainFormHotKey(5);
    holder.Tag = 1;
    holder.Cursor = crCross;
    holder.Hint = "hint";
    holder.HelpContext = 1;
    holder.Anchors = {};
    holder.AutoSize = false;
    holder.ParentBiDiMode = false;
    holder.Constraints = {.MaxHeight = 1, .MaxWidth = 1, .MinHeight = 1, .MinWidth = 1};
    holder.Enabled = false;
    holder.ParentShowHint = false;
    holder.PopupMenu = "PopupMenu1";
    holder.TabStop = false;
    holder.OnEnter = holder.OnExit = holder.OnMouseDown = holder.OnMouseMove = holder.OnMouseUp =
        "HotKeyEnter";
    const Bytes written = WriteComponentStream(holder);

    std::istringstream order(
        "Tag Left Top Width Height Cursor Hint HelpContext Anchors AutoSize BiDiMode "
        "Constraints.MaxHeight Constraints.MaxWidth Constraints.MinHeight Constraints.MinWidth "
        "Enabled HotKey InvalidKeys Modifiers ParentBiDiMode ParentShowHint PopupMenu ShowHint "
        "TabOrder TabStop Visible OnEnter OnExit OnMouseDown OnMouseMove OnMouseUp");
    auto from = written.begin();
    for (std::string property; order >> property;) {
        const Bytes name = Str(property);
        from = std::search(from, written.end(), name.begin(), name.end());
        ASSERT_NE(from, written.end()) << property << " missing or out of order";
    }
    EXPECT_EQ(ReadOneHotKey(written), holder);
}

TEST(ComponentStreamWrite, ValuesThatFollowTheParentAreLeftOut) {
    THotKey holder = MainFormHotKey(5);
    holder.ShowHint = true;
    holder.BiDiMode = TBiDiMode::bdRightToLeft;
    EXPECT_EQ(WriteComponentStream(holder), kHotKey5Stream);
}

struct IntegerCase {
    std::int32_t value;
    Bytes bytes;
};

TEST(ComponentStreamWrite, IntegersTakeTheSmallestTagThatHoldsThem) {
    const IntegerCase cases[] = {
        {127, Hex("027F")},         {-128, Hex("0280")},         {128, Hex("038000")},
        {-129, Hex("037FFF")},      {32767, Hex("03FF7F")},      {-32768, Hex("030080")},
        {32768, Hex("0400800000")}, {-32769, Hex("04FF7FFFFF")}, {INT32_MIN, Hex("0400000080")},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.value);
        const Bytes written = LeftAt(c.value);
        EXPECT_TRUE(Contains(written, Prop("Left", c.bytes)));
        EXPECT_EQ(ReadOneHotKey(written).Left, c.value);
    }
}

TEST(ComponentStreamWrite, NamesLongerThan255BytesAreCut) {
    THotKey holder = MainFormHotKey(5);
    holder.Name = std::string(300, 'H');
    const Bytes written = WriteComponentStream(holder);
    EXPECT_TRUE(Contains(written, Cat({Str("THotKey"), Str(std::string(255, 'H')), Str("Left")})));
    EXPECT_EQ(ReadOneHotKey(written).Name, std::string(255, 'H'));
}

}  // namespace
}  // namespace kavro
