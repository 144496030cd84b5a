// THotKey as the component streams see it: its class name and its published
// properties, in the order they are written.

#include <memory>
#include <optional>
#include <string_view>

#include "settings/hot_key.h"
#include "settings/property_builders.h"

namespace kavro {

namespace {

// The cursors a stream may name instead of giving the number.
constexpr IntConstant kCursors[] = {
    {"crDefault", crDefault}, {"crNone", crNone},   {"crArrow", crArrow},
    {"crCross", crCross},     {"crIBeam", crIBeam}, {"crSizeNESW", -6},
    {"crSizeNS", -7},         {"crSizeNWSE", -8},   {"crSizeWE", -9},
    {"crUpArrow", -10},       {"crHourGlass", -11}, {"crDrag", -12},
    {"crNoDrop", -13},        {"crHSplit", -14},    {"crVSplit", -15},
    {"crMultiDrag", -16},     {"crSQLWait", -17},   {"crNo", -18},
    {"crAppStart", -19},      {"crHelp", -20},      {"crHandPoint", crHandPoint},
    {"crSizeAll", -22},
};

// Position carries the meaning: entry i names the TAnchorKind with ordinal i, which is also bit i
// of the set. Reordering either list alone would change what stored names stand for.
constexpr std::string_view kAnchorNames[] = {"akLeft", "akTop", "akRight", "akBottom"};
// Indexed by the TBiDiMode ordinal, so a new mode needs its name at the same place here.
constexpr std::string_view kBiDiModeNames[] = {"bdLeftToRight", "bdRightToLeft",
                                               "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"};
// hcNone is a member with a bit of its own, not the empty set: {hcNone, hcAlt} has the bits 1 and
// 8, together 9.
constexpr std::string_view kInvalidKeyNames[] = {"hcNone",    "hcShift",       "hcCtrl",
                                                 "hcAlt",     "hcShiftCtrl",   "hcShiftAlt",
                                                 "hcCtrlAlt", "hcShiftCtrlAlt"};
// hkExt is bit 3 of the set but has no flag in the shortcut word, so the Modifiers property is the
// only one that can carry it.
constexpr std::string_view kModifierNames[] = {"hkShift", "hkCtrl", "hkAlt", "hkExt"};

// akLeft is bit 0 and akTop bit 1, which gives 3. This has to equal the initial value of
// THotKey::Anchors: a property left out as default carries no value in the stream, so a new
// control would otherwise end up with different anchors.
constexpr std::int64_t kDefaultAnchors = TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop}.Bits();
// Upper limit for TabOrder; its row sets the lower one to -1, which is also the field's initial
// value.
constexpr std::int64_t kMaxTabOrder = 32767;
constexpr std::int64_t kMaxConstraint = kIntegerMax;
// HelpContext may be negative, so its row passes this lower limit explicitly.
constexpr std::int64_t kMinHelpContext = -kIntegerMax;

// The word goes through the control's own rules rather than a field.
constexpr PropertyInfo kHotKeyProperty = {
    .Name = "HotKey",
    .Kind = PropertyKind::Integer,
    .Min = 0,
    .Max = 0xFFFF,
    .GetOrdinal = [](const TComponent& c) -> std::int64_t {
        // The cast relies on this row being used with THotKey objects only, which holds as long as
        // it stays in this class's table.
        return static_cast<const THotKey&>(c).HotKey();
    },
    .SetOrdinal =
        [](TComponent& c, std::int64_t value) {
            // Narrowing to 16 bits loses nothing for values within Min and Max. Besides the key
            // code, this call overwrites the Shift, Ctrl and Alt members of Modifiers.
            static_cast<THotKey&>(c).SetHotKey(static_cast<TShortCut>(value));
        },
};

using C = THotKey;
using S = TSizeConstraints;

// Rows stand in the order of writing, so moving one changes the stream. HotKey and Modifiers
// overlap: the word is built from the flags in Modifiers, so the two agree when written from one
// control. Key bits 8-12 are in neither row, so a KeyCode of 0x170 is represented only as 0x70.
// BiDiMode and ShowHint depend on their Parent flags, which have rows of their own.
constexpr PropertyInfo kProperties[] = {
    IntegerProperty<&C::Tag>("Tag", 0),
    IntegerProperty<&C::Left>("Left", std::nullopt),
    IntegerProperty<&C::Top>("Top", std::nullopt),
    IntegerProperty<&C::Width>("Width", std::nullopt),
    IntegerProperty<&C::Height>("Height", std::nullopt),
    WithConstants(IntegerProperty<&C::Cursor>("Cursor", crDefault), kCursors),
    TextProperty<&C::Hint>("Hint", PropertyKind::String),
    IntegerProperty<&C::HelpContext>("HelpContext", 0, kMinHelpContext),
    SetProperty<&C::Anchors>("Anchors", kAnchorNames, kDefaultAnchors),
    BooleanProperty<&C::AutoSize>("AutoSize", true),
    StoredOnlyWhen(EnumerationProperty<&C::BiDiMode>("BiDiMode", kBiDiModeNames, std::nullopt),
                   [](const TComponent& c) { return !static_cast<const C&>(c).ParentBiDiMode; }),
    IntegerProperty<&C::Constraints, &S::MaxHeight>("Constraints.MaxHeight", 0, 0, kMaxConstraint),
    IntegerProperty<&C::Constraints, &S::MaxWidth>("Constraints.MaxWidth", 0, 0, kMaxConstraint),
    IntegerProperty<&C::Constraints, &S::MinHeight>("Constraints.MinHeight", 0, 0, kMaxConstraint),
    IntegerProperty<&C::Constraints, &S::MinWidth>("Constraints.MinWidth", 0, 0, kMaxConstraint),
    BooleanProperty<&C::Enabled>("Enabled", true),
    kHotKeyProperty,
    SetProperty<&C::InvalidKeys>("InvalidKeys", kInvalidKeyNames, std::nullopt),
    SetProperty<&C::Modifiers>("Modifiers", kModifierNames, std::nullopt),
    BooleanProperty<&C::ParentBiDiMode>("ParentBiDiMode", true),
    BooleanProperty<&C::ParentShowHint>("ParentShowHint", true),
    TextProperty<&C::PopupMenu>("PopupMenu", PropertyKind::Reference),
    StoredOnlyWhen(BooleanProperty<&C::ShowHint>("ShowHint", std::nullopt),
                   [](const TComponent& c) { return !static_cast<const C&>(c).ParentShowHint; }),
    IntegerProperty<&C::TabOrder>("TabOrder", -1, -1, kMaxTabOrder),
    BooleanProperty<&C::TabStop>("TabStop", true),
    BooleanProperty<&C::Visible>("Visible", true),
    TextProperty<&C::OnEnter>("OnEnter", PropertyKind::Event),
    TextProperty<&C::OnExit>("OnExit", PropertyKind::Event),
    TextProperty<&C::OnMouseDown>("OnMouseDown", PropertyKind::Event),
    TextProperty<&C::OnMouseMove>("OnMouseMove", PropertyKind::Event),
    TextProperty<&C::OnMouseUp>("OnMouseUp", PropertyKind::Event),
};

// A new control starts from the member initializers, for example Width 121 and TabOrder -1, and
// those stay in force for whatever is not set afterwards.
std::unique_ptr<TComponent> CreateHotKey() { return std::make_unique<THotKey>(); }

}  // namespace

const ComponentClass& THotKey::StaticClass() {
    // One constant object for the whole program, so the returned reference stays valid and each
    // call yields the same address.
    static constexpr ComponentClass kClass{"THotKey", &CreateHotKey, kProperties};
    return kClass;
}

}  // namespace kavro
