// Reading component streams the writer would never produce: other spellings
// of the same values, and streams that must be refused.

#include "settings/component_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/hot_key.h"
#include "settings/main_form_hot_keys.h"
#include "settings/property_builders.h"
#include "stream_bytes.h"

namespace kavro {
namespace {

using enum THKModifier;

// HotKey5 with `properties` read after its own.
Bytes HotKey5With(const Bytes& properties) {
    return Replace(kHotKey5Stream, Hex("0756697369626C650800"),
                   Cat({Prop("Visible", {0x08}), properties, {0x00}}));
}

Bytes HotKeyRecordWith(const Bytes& properties) {
    return Stream(Record("THotKey", "HotKey1", properties));
}

TEST(ComponentStreamRead, HotKey5ReadsAsTheMainFormHolds) {
    EXPECT_EQ(ReadOneHotKey(kHotKey5Stream), MainFormHotKey(5));
}

TEST(ComponentStreamRead, AStreamOfOnlyTheClosingByteHoldsNoControl) {
    EXPECT_TRUE(ReadComponentStream(Hex("00"), HotKeyOwner()).empty());
}

TEST(ComponentStreamRead, ReadsEveryRecordInOrder) {
    const Bytes stream = Cat({Signature(),
                              Record("THotKey", "First", {}),
                              Signature(),
                              Record("THotKey", "Second", {}),
                              {0x00}});
    const auto read = ReadComponentStream(stream, HotKeyOwner());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Name, "First");
    EXPECT_EQ(read[1]->Name, "Second");
}

struct ModifierCase {
    const char* name;
    Bytes properties;
    TShortCut hotKey;
    THKModifiers modifiers;
};

void PrintTo(const ModifierCase& c, std::ostream* os) { *os << c.name; }

class ModifierConflictTest : public testing::TestWithParam<ModifierCase> {};

// Each value is applied as it is read, so whichever comes last wins.
TEST_P(ModifierConflictTest, LaterValueDecidesTheModifiers) {
    const ModifierCase& c = GetParam();
    const THotKey holder = ReadOneHotKey(HotKeyRecordWith(c.properties));
    EXPECT_EQ(holder.HotKey(), c.hotKey);
    EXPECT_EQ(holder.Modifiers, c.modifiers);
    EXPECT_EQ(holder.KeyCode(), 0x74);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModifierConflictTest,
    testing::Values(ModifierCase{"ModifiersAfterHotKey",
                                 Cat({Prop("HotKey", Hex("037440")),
                                      Prop("Modifiers", Cat({{0x0B}, Str("hkAlt"), {0x00}}))}),
                                 0x8074,
                                 {hkAlt}},
                    ModifierCase{"ExtendedOnly",
                                 Cat({Prop("HotKey", Hex("037440")),
                                      Prop("Modifiers", Cat({{0x0B}, Str("hkExt"), {0x00}}))}),
                                 0x0074,
                                 {hkExt}},
                    ModifierCase{
                        "HotKeyAfterModifiersKeepsExtended",
                        Cat({Prop("Modifiers", Cat({{0x0B}, Str("hkAlt"), Str("hkExt"), {0x00}})),
                             Prop("HotKey", Hex("037440"))}),
                        0x4074,
                        {hkCtrl, hkExt}}),
    ParamName<ModifierCase>);

struct AcceptCase {
    const char* name;
    Bytes properties;
    std::function<void(const THotKey&)> check;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class ComponentStreamAcceptTest : public testing::TestWithParam<AcceptCase> {};

TEST_P(ComponentStreamAcceptTest, ReadsTheOtherFormOfTheValue) {
    GetParam().check(ReadOneHotKey(HotKey5With(GetParam().properties)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComponentStreamAcceptTest,
    testing::Values(
        AcceptCase{"CursorByName", Prop("Cursor", Ident("crHandPoint")),
                   [](const THotKey& h) { EXPECT_EQ(h.Cursor, crHandPoint); }},
        AcceptCase{"CursorNameInAnyCase", Prop("Cursor", Ident("CRIBEAM")),
                   [](const THotKey& h) { EXPECT_EQ(h.Cursor, crIBeam); }},
        AcceptCase{"CursorByNumber", Prop("Cursor", Hex("02EB")),
                   [](const THotKey& h) { EXPECT_EQ(h.Cursor, crHandPoint); }},
        AcceptCase{"PropertyNameInAnyCase", Prop("vIsIbLe", {0x09}),
                   [](const THotKey& h) { EXPECT_TRUE(h.Visible); }},
        AcceptCase{"SubPropertyNameInAnyCase", Prop("constraints.minwidth", Hex("0205")),
                   [](const THotKey& h) { EXPECT_EQ(h.Constraints.MinWidth, 5); }},
        AcceptCase{"BooleanByName", Prop("Enabled", Ident("false")),
                   [](const THotKey& h) { EXPECT_FALSE(h.Enabled); }},
        AcceptCase{
            "EnumerationByName", Prop("BiDiMode", Ident("bdRightToLeftNoAlign")),
            [](const THotKey& h) { EXPECT_EQ(h.BiDiMode, TBiDiMode::bdRightToLeftNoAlign); }},
        AcceptCase{"RepeatedSetMember",
                   Prop("Anchors", Cat({{0x0B}, Str("akRight"), Str("akright"), {0x00}})),
                   [](const THotKey& h) { EXPECT_EQ(h.Anchors, TAnchors{TAnchorKind::akRight}); }},
        AcceptCase{"ShortStringInALongForm",
                   Prop("Hint", Cat({Hex("0C03000000"), Bytes{'a', 'b', 'c'}})),
                   [](const THotKey& h) { EXPECT_EQ(h.Hint, "abc"); }},
        AcceptCase{"SmallNumberInFourBytes", Prop("HotKey", Hex("0474400000")),
                   [](const THotKey& h) { EXPECT_EQ(h.HotKey(), 0x4074); }},
        AcceptCase{"LargestShortcut", Prop("HotKey", Hex("04FFFF0000")),
                   [](const THotKey& h) { EXPECT_EQ(h.HotKey(), 0xE0FF); }},
        AcceptCase{"TabOrderBounds",
                   Cat({Prop("TabOrder", Hex("02FF")), Prop("Tag", Hex("03FF7F")),
                        Prop("TabOrder", Hex("03FF7F"))}),
                   [](const THotKey& h) { EXPECT_EQ(h.TabOrder, 32767); }},
        AcceptCase{"NilReferenceAndEvent", Cat({Prop("PopupMenu", {0x0D}), Prop("OnExit", {0x0D})}),
                   [](const THotKey& h) {
                       EXPECT_FALSE(h.PopupMenu.has_value());
                       EXPECT_FALSE(h.OnExit.has_value());
                   }},
        AcceptCase{"ReferenceToAComponentOfTheOwner", Prop("PopupMenu", Ident("popupmenu1")),
                   [](const THotKey& h) { EXPECT_EQ(h.PopupMenu, "popupmenu1"); }}),
    ParamName<AcceptCase>);

struct RejectCase {
    const char* name;
    // The whole stream and not just properties, because some rows break the framing around the
    // record.
    Bytes stream;
    const char* reason;  // found in the message
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class ComponentStreamRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(ComponentStreamRejectTest, FailsWithAReadError) {
    StreamOwner owner = HotKeyOwner();
    owner.ComponentNames.push_back("Taken");
    try {
        ReadComponentStream(GetParam().stream, owner);
        ADD_FAILURE() << "read without error";
    } catch (const EReadError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos)
            << error.what();
    }
}

Bytes WithHint(const Bytes& value) { return HotKeyRecordWith(Prop("Hint", value)); }
Bytes WithValue(std::string_view property, const Bytes& value) {
    return HotKeyRecordWith(Prop(property, value));
}

INSTANTIATE_TEST_SUITE_P(
    Stream, ComponentStreamRejectTest,
    testing::Values(
        RejectCase{"Empty", {}, "ends early"},
        RejectCase{"WrongSignature", Replace(kHotKey5Stream, Hex("30"), Hex("31")), "signature"},
        RejectCase{"NoClosingByte", Bytes(kHotKey5Stream.begin(), kHotKey5Stream.end() - 1),
                   "ends early"},
        RejectCase{"UnknownClass", Stream(Record("TButton", "Button1", {})), "TButton not found"},
        RejectCase{"InheritedPrefix", Stream(Cat({{0xF0}, Record("THotKey", "HotKey1", {})})),
                   "inherited"},
        RejectCase{"ChildRecord",
                   Cat({Signature(),
                        Str("THotKey"),
                        Str("HotKey1"),
                        {0x00},
                        Record("THotKey", "HotKey2", {}),
                        {0x00, 0x00}}),
                   "child"},
        RejectCase{"ChildWithPrefix",
                   Cat({Signature(), Str("THotKey"), Str("HotKey1"), {0x00, 0xF1, 0x00, 0x00}}),
                   "child"}),
    ParamName<RejectCase>);

INSTANTIATE_TEST_SUITE_P(
    Name, ComponentStreamRejectTest,
    testing::Values(
        RejectCase{"Empty", Stream(Record("THotKey", "", {})), "not a valid component name"},
        RejectCase{"LeadingDigit", Stream(Record("THotKey", "5Key", {})), "not a valid"},
        RejectCase{"Space", Stream(Record("THotKey", "Hot Key", {})), "not a valid"},
        RejectCase{"Dash", Stream(Record("THotKey", "Hot-Key", {})), "not a valid"},
        RejectCase{"NotAscii", Stream(Record("THotKey", "H\xC3\xB6tKey", {})), "not a valid"},
        RejectCase{"HeldByTheOwner", Stream(Record("THotKey", "tAKEN", {})), "already exists"},
        RejectCase{"ReadBefore",
                   Cat({Signature(),
                        Record("THotKey", "HotKey1", {}),
                        Signature(),
                        Record("THotKey", "HOTKEY1", {}),
                        {0x00}}),
                   "already exists"}),
    ParamName<RejectCase>);

INSTANTIATE_TEST_SUITE_P(
    Value, ComponentStreamRejectTest,
    testing::Values(
        RejectCase{"UnknownProperty", WithValue("Caption", Hex("0600")), "does not exist"},
        RejectCase{"ObjectPropertyItself", WithValue("Constraints", Hex("0200")), "does not exist"},
        RejectCase{"UnknownTag", WithValue("Tag", Hex("1300")), "unknown value tag 19"},
        RejectCase{"TagFF", WithValue("Tag", Hex("FF")), "unknown value tag 255"},
        // Lengths are checked against what is left before anything is made.
        RejectCase{"HugeLongString", WithHint(Hex("0CFFFFFFFF")), "4294967295 bytes wanted"},
        RejectCase{"HugeBinary", WithHint(Hex("0AFFFFFFFF")), "does not suit"},
        RejectCase{"HugeWideString", WithHint(Hex("12FFFFFFFF")), "does not suit"},
        RejectCase{"ShortStringPastTheEnd", Hex("54504630074854"), "ends early"},
        RejectCase{"NegativeHotKey", WithValue("HotKey", Hex("02FF")), "out of range"},
        RejectCase{"HotKeyOver16Bits", WithValue("HotKey", Hex("0400000100")), "out of range"},
        RejectCase{"HotKeyAsSigned16Bits", WithValue("HotKey", Hex("037480")), "out of range"},
        RejectCase{"TabOrderBelowMinus1", WithValue("TabOrder", Hex("02FE")), "out of range"},
        RejectCase{"TabOrderOver32767", WithValue("TabOrder", Hex("0400800000")), "out of range"},
        RejectCase{"NegativeConstraint", WithValue("Constraints.MaxWidth", Hex("02FF")),
                   "out of range"},
        RejectCase{"UnknownReference", WithValue("PopupMenu", Ident("PopupMenu2")), "not found"},
        RejectCase{"ReferenceToAnotherOwner", WithValue("PopupMenu", Ident("Form2.PopupMenu1")),
                   "not found"},
        RejectCase{"UnknownHandler", WithValue("OnEnter", Ident("Nobody")), "not found"},
        RejectCase{"UnknownCursor", WithValue("Cursor", Ident("crBogus")), "not a value"},
        RejectCase{"UnknownEnumValue", WithValue("BiDiMode", Ident("bdUpsideDown")), "not a value"},
        RejectCase{"UnknownSetMember",
                   WithValue("Anchors", Cat({{0x0B}, Str("akLeft"), Str("akMiddle"), {0x00}})),
                   "not a value"},
        RejectCase{"SetCutShort", WithValue("Anchors", Cat({{0x0B}, Str("akLeft")})),
                   "ends early"}),
    ParamName<RejectCase>);

// Each kind of property takes only the tags that can stand for its values.
INSTANTIATE_TEST_SUITE_P(
    WrongTag, ComponentStreamRejectTest,
    testing::Values(
        RejectCase{"IntegerAsString", WithValue("Tag", Cat({{0x06}, Str("5")})), "does not suit"},
        RejectCase{"IntegerAsNull", WithValue("Tag", Hex("00")), "does not suit"},
        RejectCase{"IntegerAsBoolean", WithValue("Left", Hex("09")), "does not suit"},
        RejectCase{"IntegerAsReal", WithValue("HotKey", Hex("0500000000000000000000")),
                   "does not suit"},
        RejectCase{"IntegerWithoutNamesAsIdent", WithValue("Tag", Ident("crArrow")),
                   "does not suit"},
        RejectCase{"BooleanAsInteger", WithValue("AutoSize", Hex("0201")), "does not suit"},
        RejectCase{"BooleanAsOtherName", WithValue("AutoSize", Ident("Yes")), "not a value"},
        RejectCase{"EnumerationAsTrue", WithValue("BiDiMode", Hex("09")), "not a value"},
        RejectCase{"EnumerationAsInteger", WithValue("BiDiMode", Hex("0200")), "does not suit"},
        RejectCase{"SetAsIdent", WithValue("Anchors", Ident("akLeft")), "does not suit"},
        RejectCase{"SetAsList", WithValue("Modifiers", Hex("0100")), "does not suit"},
        RejectCase{"StringAsInteger", WithValue("Hint", Hex("0205")), "does not suit"},
        RejectCase{"StringAsIdent", WithValue("Hint", Ident("x")), "does not suit"},
        RejectCase{"StringAsNil", WithValue("Hint", Hex("0D")), "does not suit"},
        RejectCase{"ReferenceAsString", WithValue("PopupMenu", Cat({{0x06}, Str("PopupMenu1")})),
                   "does not suit"},
        RejectCase{"EventAsTrue", WithValue("OnEnter", Hex("09")), "does not suit"},
        RejectCase{"BooleanAsNil", WithValue("Visible", Hex("0D")), "does not suit"}),
    ParamName<RejectCase>);

TEST(ComponentStreamRead, EveryCutOfTheStoredRecordFails) {
    for (std::size_t length = 0; length < kHotKey5Stream.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(kHotKey5Stream.begin(),
                        kHotKey5Stream.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(ReadComponentStream(cut, HotKeyOwner()), EReadError);
    }
}

// A second kind of control, to see the whole stream read before any
// control is told it is loaded, and no control told when the stream fails.
std::vector<std::string> probeLog;

class TProbe final : public TComponent {
  public:
    static const ComponentClass& StaticClass() {
        static constexpr PropertyInfo kProperties[] = {
            {.Name = "Value",
             .Kind = PropertyKind::Integer,
             .Min = kIntegerMin,
             .Max = kIntegerMax,
             .GetOrdinal = [](const TComponent&) -> std::int64_t { return 0; },
             .SetOrdinal =
                 [](TComponent& c, std::int64_t value) {
                     probeLog.push_back(c.Name + " = " + std::to_string(value));
                 }},
        };
        static constexpr ComponentClass kClass{
            "TProbe", []() -> std::unique_ptr<TComponent> { return std::make_unique<TProbe>(); },
            kProperties};
        return kClass;
    }
    const ComponentClass& ClassType() const override { return StaticClass(); }
    void Loaded() override { probeLog.push_back(Name + " loaded"); }
};

TEST(ComponentStreamRead, ControlsAreLoadedOnlyOnceTheWholeStreamIsIn) {
    const StreamOwner owner{.Classes = {&THotKey::StaticClass(), &TProbe::StaticClass()}};
    const Bytes records = Cat({Signature(), Record("TProbe", "A", Prop("Value", Hex("0201"))),
                               Signature(), Record("TProbe", "B", Prop("Value", Hex("0202")))});

    probeLog.clear();
    EXPECT_EQ(ReadComponentStream(Cat({records, {0x00}}), owner).size(), 2u);
    EXPECT_EQ(probeLog, (std::vector<std::string>{"A = 1", "B = 2", "A loaded", "B loaded"}));

    probeLog.clear();
    EXPECT_THROW(ReadComponentStream(records, owner), EReadError);
    EXPECT_EQ(probeLog, (std::vector<std::string>{"A = 1", "B = 2"}));
}

}  // namespace
}  // namespace kavro
