// The hotkey holder as the component streams see it: its class name and its
// published properties, in the order they are written.

#include <memory>
#include <optional>

#include "compat/hot_key_holder.h"
#include "compat/property_builders.h"
#include "compat/stored_format_names.h"

namespace kavro {

namespace {

constexpr std::int64_t kDefaultAnchors = Anchors{AnchorKind::Left, AnchorKind::Top}.bits();
constexpr std::int64_t kMaxTabOrder = 32767;
constexpr std::int64_t kMaxConstraint = kIntegerMax;
constexpr std::int64_t kMinHelpContext = -kIntegerMax;

// The word goes through the control's own rules rather than a field.
constexpr PropertyInfo kShortCutProperty = {
    .name = stored::kHotKeyProperty,
    .kind = PropertyKind::Integer,
    .min = 0,
    .max = 0xFFFF,
    .getOrdinal = [](const Component& c) -> std::int64_t {
        return static_cast<const HotKeyHolder&>(c).hotKey().word();
    },
    .setOrdinal =
        [](Component& c, std::int64_t value) {
            static_cast<HotKeyHolder&>(c).setHotKey(static_cast<std::uint16_t>(value));
        },
};

using C = HotKeyHolder;
using S = SizeConstraints;

constexpr PropertyInfo kProperties[] = {
    integerProperty<&C::tag>(stored::kTagProperty, 0),
    integerProperty<&C::left>(stored::kLeftProperty, std::nullopt),
    integerProperty<&C::top>(stored::kTopProperty, std::nullopt),
    integerProperty<&C::width>(stored::kWidthProperty, std::nullopt),
    integerProperty<&C::height>(stored::kHeightProperty, std::nullopt),
    withConstants(integerProperty<&C::cursor>(stored::kCursorProperty, kCursorDefault),
                  stored::kCursorNames),
    textProperty<&C::hint>(stored::kHintProperty, PropertyKind::String),
    integerProperty<&C::helpContext>(stored::kHelpContextProperty, 0, kMinHelpContext),
    setProperty<&C::anchors>(stored::kAnchorsProperty, stored::kAnchorNames, kDefaultAnchors),
    booleanProperty<&C::autoSize>(stored::kAutoSizeProperty, true),
    storedOnlyWhen(enumerationProperty<&C::biDiMode>(stored::kBiDiModeProperty,
                                                     stored::kBiDiModeNames, std::nullopt),
                   [](const Component& c) { return !static_cast<const C&>(c).parentBiDiMode; }),
    integerProperty<&C::constraints, &S::maxHeight>(stored::kMaxHeightProperty, 0, 0,
                                                    kMaxConstraint),
    integerProperty<&C::constraints, &S::maxWidth>(stored::kMaxWidthProperty, 0, 0, kMaxConstraint),
    integerProperty<&C::constraints, &S::minHeight>(stored::kMinHeightProperty, 0, 0,
                                                    kMaxConstraint),
    integerProperty<&C::constraints, &S::minWidth>(stored::kMinWidthProperty, 0, 0, kMaxConstraint),
    booleanProperty<&C::enabled>(stored::kEnabledProperty, true),
    kShortCutProperty,
    setProperty<&C::invalidKeys>(stored::kInvalidKeysProperty, stored::kInvalidKeyNames,
                                 std::nullopt),
    setProperty<&C::modifiers>(stored::kModifiersProperty, stored::kModifierNames, std::nullopt),
    booleanProperty<&C::parentBiDiMode>(stored::kParentBiDiModeProperty, true),
    booleanProperty<&C::parentShowHint>(stored::kParentShowHintProperty, true),
    textProperty<&C::popupMenu>(stored::kPopupMenuProperty, PropertyKind::Reference),
    storedOnlyWhen(booleanProperty<&C::showHint>(stored::kShowHintProperty, std::nullopt),
                   [](const Component& c) { return !static_cast<const C&>(c).parentShowHint; }),
    integerProperty<&C::tabOrder>(stored::kTabOrderProperty, -1, -1, kMaxTabOrder),
    booleanProperty<&C::tabStop>(stored::kTabStopProperty, true),
    booleanProperty<&C::visible>(stored::kVisibleProperty, true),
    textProperty<&C::onEnter>(stored::kOnEnterProperty, PropertyKind::Event),
    textProperty<&C::onExit>(stored::kOnExitProperty, PropertyKind::Event),
    textProperty<&C::onMouseDown>(stored::kOnMouseDownProperty, PropertyKind::Event),
    textProperty<&C::onMouseMove>(stored::kOnMouseMoveProperty, PropertyKind::Event),
    textProperty<&C::onMouseUp>(stored::kOnMouseUpProperty, PropertyKind::Event),
};

std::unique_ptr<Component> createHotKey() { return std::make_unique<HotKeyHolder>(); }

}  // namespace

const ComponentClass& HotKeyHolder::staticClass() {
    static constexpr ComponentClass kClass{stored::kHotKeyHolderClass, &createHotKey, kProperties};
    return kClass;
}

}  // namespace kavro
