// THotKey as the component streams see it: its class name and its published
// properties, in the order they are written.

#include <memory>
#include <optional>
#include <string_view>

#include "settings/hot_key_holder.h"
#include "settings/property_builders.h"

namespace kavro {

namespace {

// The cursors a stream may name instead of giving the number.
constexpr IntConstant kCursors[] = {
    {"crDefault", kCursorDefault},
    {"crNone", kCursorNone},
    {"crArrow", kCursorArrow},
    {"crCross", kCursorCross},
    {"crIBeam", kCursorIBeam},
    {"crSizeNESW", -6},
    {"crSizeNS", -7},
    {"crSizeNWSE", -8},
    {"crSizeWE", -9},
    {"crUpArrow", -10},
    {"crHourGlass", -11},
    {"crDrag", -12},
    {"crNoDrop", -13},
    {"crHSplit", -14},
    {"crVSplit", -15},
    {"crMultiDrag", -16},
    {"crSQLWait", -17},
    {"crNo", -18},
    {"crAppStart", -19},
    {"crHelp", -20},
    {"crHandPoint", kCursorHandPoint},
    {"crSizeAll", -22},
};

constexpr std::string_view kAnchorNames[] = {"akLeft", "akTop", "akRight", "akBottom"};
constexpr std::string_view kBiDiModeNames[] = {"bdLeftToRight", "bdRightToLeft",
                                               "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"};
constexpr std::string_view kInvalidKeyNames[] = {"hcNone",    "hcShift",       "hcCtrl",
                                                 "hcAlt",     "hcShiftCtrl",   "hcShiftAlt",
                                                 "hcCtrlAlt", "hcShiftCtrlAlt"};
constexpr std::string_view kModifierNames[] = {"hkShift", "hkCtrl", "hkAlt", "hkExt"};

// Left is bit 0 and Top bit 1, so this is 3. It must match the initializer of
// HotKeyHolder::anchors: isStored leaves out a set equal to this value, and the stream then says
// nothing about it.
constexpr std::int64_t kDefaultAnchors = Anchors{AnchorKind::Left, AnchorKind::Top}.bits();
// Together with the lower limit in its row, tabOrder may run from -1 to 32767.
constexpr std::int64_t kMaxTabOrder = 32767;
// Shared by the four size constraints, whose lower limit and default are both 0.
constexpr std::int64_t kMaxConstraint = kIntegerMax;
// The mirror image of kIntegerMax, since a help context may be negative.
constexpr std::int64_t kMinHelpContext = -kIntegerMax;

// The word goes through the control's own rules rather than a field.
constexpr PropertyInfo kHotKeyProperty = {
    .name = "HotKey",
    .kind = PropertyKind::Integer,
    .min = 0,
    .max = 0xFFFF,
    .getOrdinal = [](const Component& c) -> std::int64_t {
        // The word is computed on each call from the key code and the current modifiers, so the
        // writer stores what hotKey() gives at that moment. The cast requires a HotKeyHolder, the
        // only class whose table includes this row.
        return static_cast<const HotKeyHolder&>(c).hotKey();
    },
    .setOrdinal =
        [](Component& c, std::int64_t value) {
            // A value within min and max fits the 16-bit word unchanged. The setter also replaces
            // three members of modifiers, so it affects what the modifiers row reads.
            static_cast<HotKeyHolder&>(c).setHotKey(static_cast<ShortCut>(value));
        },
};

using C = HotKeyHolder;
using S = SizeConstraints;

constexpr PropertyInfo kProperties[] = {
    integerProperty<&C::tag>("Tag", 0),
    integerProperty<&C::left>("Left", std::nullopt),
    integerProperty<&C::top>("Top", std::nullopt),
    integerProperty<&C::width>("Width", std::nullopt),
    integerProperty<&C::height>("Height", std::nullopt),
    withConstants(integerProperty<&C::cursor>("Cursor", kCursorDefault), kCursors),
    textProperty<&C::hint>("Hint", PropertyKind::String),
    integerProperty<&C::helpContext>("HelpContext", 0, kMinHelpContext),
    setProperty<&C::anchors>("Anchors", kAnchorNames, kDefaultAnchors),
    booleanProperty<&C::autoSize>("AutoSize", true),
    storedOnlyWhen(enumerationProperty<&C::biDiMode>("BiDiMode", kBiDiModeNames, std::nullopt),
                   [](const Component& c) { return !static_cast<const C&>(c).parentBiDiMode; }),
    integerProperty<&C::constraints, &S::maxHeight>("Constraints.MaxHeight", 0, 0, kMaxConstraint),
    integerProperty<&C::constraints, &S::maxWidth>("Constraints.MaxWidth", 0, 0, kMaxConstraint),
    integerProperty<&C::constraints, &S::minHeight>("Constraints.MinHeight", 0, 0, kMaxConstraint),
    integerProperty<&C::constraints, &S::minWidth>("Constraints.MinWidth", 0, 0, kMaxConstraint),
    booleanProperty<&C::enabled>("Enabled", true),
    kHotKeyProperty,
    setProperty<&C::invalidKeys>("InvalidKeys", kInvalidKeyNames, std::nullopt),
    setProperty<&C::modifiers>("Modifiers", kModifierNames, std::nullopt),
    booleanProperty<&C::parentBiDiMode>("ParentBiDiMode", true),
    booleanProperty<&C::parentShowHint>("ParentShowHint", true),
    textProperty<&C::popupMenu>("PopupMenu", PropertyKind::Reference),
    storedOnlyWhen(booleanProperty<&C::showHint>("ShowHint", std::nullopt),
                   [](const Component& c) { return !static_cast<const C&>(c).parentShowHint; }),
    integerProperty<&C::tabOrder>("TabOrder", -1, -1, kMaxTabOrder),
    booleanProperty<&C::tabStop>("TabStop", true),
    booleanProperty<&C::visible>("Visible", true),
    textProperty<&C::onEnter>("OnEnter", PropertyKind::Event),
    textProperty<&C::onExit>("OnExit", PropertyKind::Event),
    textProperty<&C::onMouseDown>("OnMouseDown", PropertyKind::Event),
    textProperty<&C::onMouseMove>("OnMouseMove", PropertyKind::Event),
    textProperty<&C::onMouseUp>("OnMouseUp", PropertyKind::Event),
};

// The caller owns the new holder, which has the initial values from the class definition until
// properties are set on it.
std::unique_ptr<Component> createHotKey() { return std::make_unique<HotKeyHolder>(); }

}  // namespace

const ComponentClass& HotKeyHolder::staticClass() {
    static constexpr ComponentClass kClass{"THotKey", &createHotKey, kProperties};
    return kClass;
}

}  // namespace kavro
