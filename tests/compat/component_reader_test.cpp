// Reading component streams the writer would never produce: other spellings
// of the same values, and streams that must be refused.

#include "compat/component_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/hot_key_holder.h"
#include "compat/property_builders.h"
#include "settings/main_window_hot_key_holders.h"
#include "stream_bytes.h"

namespace kavro {
namespace {

using enum ShortCutModifier;

// HotKey5 with `properties` read after its own.
Bytes hotKey5With(const Bytes& properties) {
    // The bytes searched for are the length-prefixed name Visible, its value 08 (false) and the 00
    // that ends the property list. Putting `properties` between that value and a new 00 keeps the
    // list closed once, and the zeros for the children and the stream still follow. As HotKey5's
    // own values come first, a property given here again overrides the stored one.
    return replace(kHotKey5Stream, hex("0756697369626C650800"),
                   cat({prop("Visible", {0x08}), properties, {0x00}}));
}

// A stream of one THotKey that carries only the given properties, so no stored value can hide what
// a case does. Use hotKey5With instead when the properties should land on top of a complete
// record.
Bytes hotKeyRecordWith(const Bytes& properties) {
    return stream(record("THotKey", "HotKey1", properties));
}

// Ties the stored bytes to the holder built in code. Together with the write test for HotKey5 it
// pins both directions to the same 192 bytes.
TEST(ComponentStreamRead, HotKey5ReadsAsTheMainWindowHoldsIt) {
    EXPECT_EQ(readOneHotKey(kHotKey5Stream), mainWindowHotKey(5));
}

// A closing byte with no record before it is a complete, empty stream. Having no bytes at all is
// different: the Empty case further down must fail with "ends early".
TEST(ComponentStreamRead, AStreamOfOnlyTheClosingByteHoldsNoControl) {
    EXPECT_TRUE(readComponentStream(hex("00"), hotKeyOwner()).empty());
}

// Each record brings its own signature, and a single 00 after the last one closes the stream.
TEST(ComponentStreamRead, ReadsEveryRecordInOrder) {
    // This local hides the helper stream() for the rest of the test, which is why the signatures
    // and the closing byte are spelled out here.
    const Bytes stream = cat({signature(),
                              record("THotKey", "First", {}),
                              signature(),
                              record("THotKey", "Second", {}),
                              {0x00}});
    const auto read = readComponentStream(stream, hotKeyOwner());
    // ASSERT rather than EXPECT, since the lines below index into the vector and must not run when
    // a record is absent.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->name, "First");
    EXPECT_EQ(read[1]->name, "Second");
}

// `properties` are applied in the order given to a fresh record; `hotKey` and `modifiers` are what
// the holder must show after the last of them.
struct ModifierCase {
    const char* name;
    Bytes properties;
    ShortCut hotKey;
    ShortCutModifiers modifiers;
};

// GoogleTest finds this overload when it prints a parameter, so a failure shows the case name and
// not a dump of its bytes.
void PrintTo(const ModifierCase& c, std::ostream* os) { *os << c.name; }

class ModifierConflictTest : public testing::TestWithParam<ModifierCase> {};

// Each value is applied as it is read, so whichever comes last wins.
TEST_P(ModifierConflictTest, LaterValueDecidesTheModifiers) {
    const ModifierCase& c = GetParam();
    const HotKeyHolder holder = readOneHotKey(hotKeyRecordWith(c.properties));
    // The shortcut word and the modifier set must agree whichever was set last. Bytes 03 74 40
    // give 0x4074, Ctrl with key 0x74; a following hkAlt set replaces Ctrl and turns the word into
    // 0x8074.
    EXPECT_EQ(holder.hotKey(), c.hotKey);
    // Ext has no bit in the shortcut word. With only hkExt the word is 0x0074, and a HotKey read
    // after {hkAlt, hkExt} replaces Alt by Ctrl but leaves Ext in place.
    EXPECT_EQ(holder.modifiers, c.modifiers);
    // Changing the modifiers must not touch the low byte: every case in the table uses key 0x74.
    EXPECT_EQ(holder.keyCode(), 0x74);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModifierConflictTest,
    testing::Values(ModifierCase{"ModifiersAfterHotKey",
                                 cat({prop("HotKey", hex("037440")),
                                      prop("Modifiers", cat({{0x0B}, str("hkAlt"), {0x00}}))}),
                                 0x8074,
                                 {Alt}},
                    ModifierCase{"ExtendedOnly",
                                 cat({prop("HotKey", hex("037440")),
                                      prop("Modifiers", cat({{0x0B}, str("hkExt"), {0x00}}))}),
                                 0x0074,
                                 {Ext}},
                    ModifierCase{
                        "HotKeyAfterModifiersKeepsExtended",
                        cat({prop("Modifiers", cat({{0x0B}, str("hkAlt"), str("hkExt"), {0x00}})),
                             prop("HotKey", hex("037440"))}),
                        0x4074,
                        {Ctrl, Ext}}),
    paramName<ModifierCase>);

// `check` looks only at the property the case is about, as the rest comes from HotKey5 unchanged.
struct AcceptCase {
    const char* name;
    Bytes properties;
    std::function<void(const HotKeyHolder&)> check;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class ComponentStreamAcceptTest : public testing::TestWithParam<AcceptCase> {};

// The accepted spelling differs from what the writer gives, so the test compares values and does
// not write the holder out again.
TEST_P(ComponentStreamAcceptTest, ReadsTheOtherFormOfTheValue) {
    GetParam().check(readOneHotKey(hotKey5With(GetParam().properties)));
}

// Integers are signed and low byte first: 02 EB is -21, the hand cursor, and 04 74 40 00 00 is
// 0x4074 in more bytes than it needs. LargestShortcut passes the range check as 0xFFFF but is held
// as 0xE0FF, because only the three modifier bits and the key byte are kept. TabOrderBounds sets
// -1 and then 32767; the check sees the second, while the first only has to be accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, ComponentStreamAcceptTest,
    testing::Values(
        AcceptCase{"CursorByName", prop("Cursor", ident("crHandPoint")),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.cursor, kCursorHandPoint); }},
        AcceptCase{"CursorNameInAnyCase", prop("Cursor", ident("CRIBEAM")),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.cursor, kCursorIBeam); }},
        AcceptCase{"CursorByNumber", prop("Cursor", hex("02EB")),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.cursor, kCursorHandPoint); }},
        AcceptCase{"PropertyNameInAnyCase", prop("vIsIbLe", {0x09}),
                   [](const HotKeyHolder& h) { EXPECT_TRUE(h.visible); }},
        AcceptCase{"SubPropertyNameInAnyCase", prop("constraints.minwidth", hex("0205")),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.constraints.minWidth, 5); }},
        AcceptCase{"BooleanByName", prop("Enabled", ident("false")),
                   [](const HotKeyHolder& h) { EXPECT_FALSE(h.enabled); }},
        AcceptCase{
            "EnumerationByName", prop("BiDiMode", ident("bdRightToLeftNoAlign")),
            [](const HotKeyHolder& h) { EXPECT_EQ(h.biDiMode, BiDiMode::RightToLeftNoAlign); }},
        AcceptCase{"RepeatedSetMember",
                   prop("Anchors", cat({{0x0B}, str("akRight"), str("akright"), {0x00}})),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.anchors, Anchors{AnchorKind::Right}); }},
        AcceptCase{"ShortStringInALongForm",
                   prop("Hint", cat({hex("0C03000000"), Bytes{'a', 'b', 'c'}})),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.hint, "abc"); }},
        AcceptCase{"SmallNumberInFourBytes", prop("HotKey", hex("0474400000")),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.hotKey(), 0x4074); }},
        AcceptCase{"LargestShortcut", prop("HotKey", hex("04FFFF0000")),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.hotKey(), 0xE0FF); }},
        AcceptCase{"TabOrderBounds",
                   cat({prop("TabOrder", hex("02FF")), prop("Tag", hex("03FF7F")),
                        prop("TabOrder", hex("03FF7F"))}),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.tabOrder, 32767); }},
        AcceptCase{"NilReferenceAndEvent", cat({prop("PopupMenu", {0x0D}), prop("OnExit", {0x0D})}),
                   [](const HotKeyHolder& h) {
                       // Tag 0D is nil. It is a legal value for a reference or an event and leaves
                       // the optional empty, whereas Hint and Visible refuse the same tag.
                       EXPECT_FALSE(h.popupMenu.has_value());
                       EXPECT_FALSE(h.onExit.has_value());
                   }},
        AcceptCase{"ReferenceToAComponentOfTheOwner", prop("PopupMenu", ident("popupmenu1")),
                   [](const HotKeyHolder& h) { EXPECT_EQ(h.popupMenu, "popupmenu1"); }}),
    paramName<AcceptCase>);

// Unlike AcceptCase this holds a whole stream, because several cases break the signature, the
// record structure or the closing byte.
struct RejectCase {
    const char* name;
    Bytes stream;
    // A fragment is enough, but it has to tell one refusal from another: BiDiMode given tag 09 is
    // "not a value", given an integer it "does not suit".
    const char* reason;  // found in the message
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class ComponentStreamRejectTest : public testing::TestWithParam<RejectCase> {};

// One body serves all the suites below. Only StreamReadError is caught, so an exception of another
// type leaves the body and GoogleTest reports it as a failure.
TEST_P(ComponentStreamRejectTest, FailsWithAReadError) {
    StreamOwner owner = hotKeyOwner();
    // Gives HeldByTheOwner a name to collide with. Its record is called tAKEN, so the comparison
    // must ignore case.
    owner.componentNames.push_back("Taken");
    try {
        readComponentStream(GetParam().stream, owner);
        // Reached only when the read returns; without it a stream accepted by mistake would pass
        // silently.
        ADD_FAILURE() << "read without error";
    } catch (const StreamReadError& error) {
        // Checking the text as well as the type stops a case from passing because the reader
        // failed earlier for an unrelated reason.
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos)
            << error.what();
    }
}

// Hint is a string property, so this is where string lengths and string tags are tried.
Bytes withHint(const Bytes& value) { return hotKeyRecordWith(prop("Hint", value)); }
// Passes `value` on as raw bytes, tag included. That lets a case pair a property with a tag that
// does not fit it, or with a value that is cut short.
Bytes withValue(std::string_view property, const Bytes& value) {
    return hotKeyRecordWith(prop(property, value));
}

// ChildRecord puts a second record after the 00 that ends HotKey1's properties, where only the 00
// ending its children may stand. ChildWithPrefix has F1 at that same place. NoClosingByte drops
// just the last byte of a stream that is otherwise complete.
INSTANTIATE_TEST_SUITE_P(
    Stream, ComponentStreamRejectTest,
    testing::Values(
        RejectCase{"Empty", {}, "ends early"},
        RejectCase{"WrongSignature", replace(kHotKey5Stream, hex("30"), hex("31")), "signature"},
        RejectCase{"NoClosingByte", Bytes(kHotKey5Stream.begin(), kHotKey5Stream.end() - 1),
                   "ends early"},
        RejectCase{"UnknownClass", stream(record("TButton", "Button1", {})), "TButton not found"},
        RejectCase{"InheritedPrefix", stream(cat({{0xF0}, record("THotKey", "HotKey1", {})})),
                   "inherited"},
        RejectCase{"ChildRecord",
                   cat({signature(),
                        str("THotKey"),
                        str("HotKey1"),
                        {0x00},
                        record("THotKey", "HotKey2", {}),
                        {0x00, 0x00}}),
                   "child"},
        RejectCase{"ChildWithPrefix",
                   cat({signature(), str("THotKey"), str("HotKey1"), {0x00, 0xF1, 0x00, 0x00}}),
                   "child"}),
    paramName<RejectCase>);

// Names must be valid identifiers and unique, case ignored, both against the owner and within the
// stream: HotKey1 followed by HOTKEY1 is refused although the owner holds neither. NotAscii spells
// its second letter as the UTF-8 bytes C3 B6.
INSTANTIATE_TEST_SUITE_P(
    Name, ComponentStreamRejectTest,
    testing::Values(
        RejectCase{"Empty", stream(record("THotKey", "", {})), "not a valid component name"},
        RejectCase{"LeadingDigit", stream(record("THotKey", "5Key", {})), "not a valid"},
        RejectCase{"Space", stream(record("THotKey", "Hot Key", {})), "not a valid"},
        RejectCase{"Dash", stream(record("THotKey", "Hot-Key", {})), "not a valid"},
        RejectCase{"NotAscii", stream(record("THotKey", "H\xC3\xB6tKey", {})), "not a valid"},
        RejectCase{"HeldByTheOwner", stream(record("THotKey", "tAKEN", {})), "already exists"},
        RejectCase{"ReadBefore",
                   cat({signature(),
                        record("THotKey", "HotKey1", {}),
                        signature(),
                        record("THotKey", "HOTKEY1", {}),
                        {0x00}}),
                   "already exists"}),
    paramName<RejectCase>);

// The ranges are tried one step outside: 02 FE is -2 where -1 is the lowest TabOrder, and 04 00 80
// 00 00 is 32768 where 32767 is the highest. HotKey bytes 03 74 80 read as -32652, not 0x8074,
// hence the refusal. HugeBinary and HugeWideString fail on their tag, as Hint takes neither kind.
// In SetCutShort the record's own zeros are used up one place early: the first closes the set, the
// next two the properties and the children, and none is left for the stream.
INSTANTIATE_TEST_SUITE_P(
    Value, ComponentStreamRejectTest,
    testing::Values(
        RejectCase{"UnknownProperty", withValue("Caption", hex("0600")), "does not exist"},
        RejectCase{"ObjectPropertyItself", withValue("Constraints", hex("0200")), "does not exist"},
        RejectCase{"UnknownTag", withValue("Tag", hex("1300")), "unknown value tag 19"},
        RejectCase{"TagFF", withValue("Tag", hex("FF")), "unknown value tag 255"},
        // Lengths are checked against what is left before anything is made.
        RejectCase{"HugeLongString", withHint(hex("0CFFFFFFFF")), "4294967295 bytes wanted"},
        RejectCase{"HugeBinary", withHint(hex("0AFFFFFFFF")), "does not suit"},
        RejectCase{"HugeWideString", withHint(hex("12FFFFFFFF")), "does not suit"},
        RejectCase{"ShortStringPastTheEnd", hex("54504630074854"), "ends early"},
        RejectCase{"NegativeHotKey", withValue("HotKey", hex("02FF")), "out of range"},
        RejectCase{"HotKeyOver16Bits", withValue("HotKey", hex("0400000100")), "out of range"},
        RejectCase{"HotKeyAsSigned16Bits", withValue("HotKey", hex("037480")), "out of range"},
        RejectCase{"TabOrderBelowMinus1", withValue("TabOrder", hex("02FE")), "out of range"},
        RejectCase{"TabOrderOver32767", withValue("TabOrder", hex("0400800000")), "out of range"},
        RejectCase{"NegativeConstraint", withValue("Constraints.MaxWidth", hex("02FF")),
                   "out of range"},
        RejectCase{"UnknownReference", withValue("PopupMenu", ident("PopupMenu2")), "not found"},
        RejectCase{"ReferenceToAnotherOwner", withValue("PopupMenu", ident("Form2.PopupMenu1")),
                   "not found"},
        RejectCase{"UnknownHandler", withValue("OnEnter", ident("Nobody")), "not found"},
        RejectCase{"UnknownCursor", withValue("Cursor", ident("crBogus")), "not a value"},
        RejectCase{"UnknownEnumValue", withValue("BiDiMode", ident("bdUpsideDown")), "not a value"},
        RejectCase{"UnknownSetMember",
                   withValue("Anchors", cat({{0x0B}, str("akLeft"), str("akMiddle"), {0x00}})),
                   "not a value"},
        RejectCase{"SetCutShort", withValue("Anchors", cat({{0x0B}, str("akLeft")})),
                   "ends early"}),
    paramName<RejectCase>);

// Each kind of property takes only the tags that can stand for its values.
INSTANTIATE_TEST_SUITE_P(
    WrongTag, ComponentStreamRejectTest,
    testing::Values(
        RejectCase{"IntegerAsString", withValue("Tag", cat({{0x06}, str("5")})), "does not suit"},
        RejectCase{"IntegerAsNull", withValue("Tag", hex("00")), "does not suit"},
        RejectCase{"IntegerAsBoolean", withValue("Left", hex("09")), "does not suit"},
        RejectCase{"IntegerAsReal", withValue("HotKey", hex("0500000000000000000000")),
                   "does not suit"},
        RejectCase{"IntegerWithoutNamesAsIdent", withValue("Tag", ident("crArrow")),
                   "does not suit"},
        RejectCase{"BooleanAsInteger", withValue("AutoSize", hex("0201")), "does not suit"},
        RejectCase{"BooleanAsOtherName", withValue("AutoSize", ident("Yes")), "not a value"},
        RejectCase{"EnumerationAsTrue", withValue("BiDiMode", hex("09")), "not a value"},
        RejectCase{"EnumerationAsInteger", withValue("BiDiMode", hex("0200")), "does not suit"},
        RejectCase{"SetAsIdent", withValue("Anchors", ident("akLeft")), "does not suit"},
        RejectCase{"SetAsList", withValue("Modifiers", hex("0100")), "does not suit"},
        RejectCase{"StringAsInteger", withValue("Hint", hex("0205")), "does not suit"},
        RejectCase{"StringAsIdent", withValue("Hint", ident("x")), "does not suit"},
        RejectCase{"StringAsNil", withValue("Hint", hex("0D")), "does not suit"},
        RejectCase{"ReferenceAsString", withValue("PopupMenu", cat({{0x06}, str("PopupMenu1")})),
                   "does not suit"},
        RejectCase{"EventAsTrue", withValue("OnEnter", hex("09")), "does not suit"},
        RejectCase{"BooleanAsNil", withValue("Visible", hex("0D")), "does not suit"}),
    paramName<RejectCase>);

// Cuts at each length from no bytes up to all but the last one. The full length is left out on
// purpose, since that stream is valid.
TEST(ComponentStreamRead, EveryCutOfTheStoredRecordFails) {
    for (std::size_t length = 0; length < kHotKey5Stream.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(kHotKey5Stream.begin(),
                        kHotKey5Stream.begin() + static_cast<std::ptrdiff_t>(length));
        // Names the exact type, so a cut that ended in some other exception, such as one from an
        // allocation, would also fail the test.
        EXPECT_THROW(readComponentStream(cut, hotKeyOwner()), StreamReadError);
    }
}

// A second kind of control, to see the whole stream read before any
// control is told it is loaded, and no control told when the stream fails.
std::vector<std::string> probeLog;

// Its setter and loaded() both append to probeLog, so the log shows the order in which the reader
// calls them. The log outlives a read, so each check has to clear it first.
class Probe final : public Component {
  public:
    static const ComponentClass& staticClass() {
        // Static, because kClass below refers to the table and is itself handed out by reference.
        // The lambdas capture nothing, which lets them be stored as constants.
        static constexpr PropertyInfo kProperties[] = {
            {.name = "Value",
             .kind = PropertyKind::Integer,
             .min = kIntegerMin,
             .max = kIntegerMax,
             .getOrdinal = [](const Component&) -> std::int64_t { return 0; },
             .setOrdinal =
                 [](Component& c, std::int64_t value) {
                     // The entry uses the component's name, so it also shows that the name is set
                     // before the first property is applied.
                     probeLog.push_back(c.name + " = " + std::to_string(value));
                 }},
        };
        static constexpr ComponentClass kClass{
            "TProbe", []() -> std::unique_ptr<Component> { return std::make_unique<Probe>(); },
            kProperties};
        return kClass;
    }
    const ComponentClass& classType() const override { return staticClass(); }
    void loaded() override { probeLog.push_back(name + " loaded"); }
};

// The two reads differ by one byte only. With the closing 00 the log ends in both loaded entries;
// without it the values have been set but loaded() must not have run for either control.
TEST(ComponentStreamRead, ControlsAreLoadedOnlyOnceTheWholeStreamIsIn) {
    const StreamOwner owner{.classes = {&HotKeyHolder::staticClass(), &Probe::staticClass()}};
    // Left without the closing byte so that the same records serve for the complete and the broken
    // stream.
    const Bytes records = cat({signature(), record("TProbe", "A", prop("Value", hex("0201"))),
                               signature(), record("TProbe", "B", prop("Value", hex("0202")))});

    probeLog.clear();
    EXPECT_EQ(readComponentStream(cat({records, {0x00}}), owner).size(), 2u);
    EXPECT_EQ(probeLog, (std::vector<std::string>{"A = 1", "B = 2", "A loaded", "B loaded"}));

    probeLog.clear();
    EXPECT_THROW(readComponentStream(records, owner), StreamReadError);
    // A and B were both read in full before the end was found missing, so their values are in the
    // log; the absence of "A loaded" shows that loading waits for the whole stream and not just
    // for the control's own record.
    EXPECT_EQ(probeLog, (std::vector<std::string>{"A = 1", "B = 2"}));
}

}  // namespace
}  // namespace kavro
