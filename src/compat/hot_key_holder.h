#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "compat/component.h"
#include "compat/enum_set.h"
#include "hotkeys/short_cut.h"

namespace kavro {

// A mouse cursor: 0 and below are the standard shapes.
using Cursor = std::int32_t;
inline constexpr Cursor kCursorDefault = 0;
inline constexpr Cursor kCursorNone = -1;
inline constexpr Cursor kCursorArrow = -2;
inline constexpr Cursor kCursorCross = -3;
inline constexpr Cursor kCursorIBeam = -4;
inline constexpr Cursor kCursorHandPoint = -21;

enum class AnchorKind { Left, Top, Right, Bottom };
using Anchors = EnumSet<AnchorKind>;

enum class BiDiMode { LeftToRight, RightToLeft, RightToLeftNoAlign, RightToLeftReadingOnly };

// Modifier combinations the control refuses while a key is typed into it.
enum class InvalidKeyCombination {
    None,
    Shift,
    Ctrl,
    Alt,
    ShiftCtrl,
    ShiftAlt,
    CtrlAlt,
    ShiftCtrlAlt
};
using InvalidKeyCombinations = EnumSet<InvalidKeyCombination>;

enum class ShortCutModifier { Shift, Ctrl, Alt, Ext };
using ShortCutModifiers = EnumSet<ShortCutModifier>;

struct SizeConstraints {
    std::int32_t maxHeight{0};
    std::int32_t maxWidth{0};
    std::int32_t minHeight{0};
    std::int32_t minWidth{0};

    bool operator==(const SizeConstraints&) const = default;
};

// The hotkey holder: an invisible control of the main window that only keeps
// a shortcut, so that the shortcut can be stored and read back with the
// window's other values. The fields are its published properties.
class HotKeyHolder final : public Component {
  public:
    static const ComponentClass& staticClass();
    const ComponentClass& classType() const override { return staticClass(); }

    // Setting the word takes its key code and its Shift, Ctrl and Alt flags;
    // ShortCutModifier::Ext stays as it was. Reading gives the low byte of the
    // key code with the flags of modifiers as they are now, so a later change
    // of modifiers changes the word, and Ext and key bits 8-12 do not come back.
    ShortCut hotKey() const;
    void setHotKey(ShortCut value);
    std::uint16_t keyCode() const { return m_keyCode; }

    std::int32_t tag{0};
    std::int32_t left{0};
    std::int32_t top{0};
    std::int32_t width{121};
    std::int32_t height{21};
    Cursor cursor{kCursorDefault};
    std::string hint;
    std::int32_t helpContext{0};
    Anchors anchors{AnchorKind::Left, AnchorKind::Top};
    bool autoSize{true};
    BiDiMode biDiMode{BiDiMode::LeftToRight};  // stored only while parentBiDiMode is false
    SizeConstraints constraints;
    bool enabled{true};
    InvalidKeyCombinations invalidKeys;
    ShortCutModifiers modifiers;
    bool parentBiDiMode{true};
    bool parentShowHint{true};
    // The popup menu as the stream names it: its name when the window owns it,
    // "Owner" for the window itself, "OwnerName.Name" for another owner's.
    std::optional<std::string> popupMenu;
    bool showHint{false};  // stored only while parentShowHint is false
    std::int32_t tabOrder{-1};
    bool tabStop{true};
    bool visible{true};
    // Handlers by name; the program assigns none.
    std::optional<std::string> onEnter;
    std::optional<std::string> onExit;
    std::optional<std::string> onMouseDown;
    std::optional<std::string> onMouseMove;
    std::optional<std::string> onMouseUp;

    bool operator==(const HotKeyHolder&) const = default;

  private:
    std::uint16_t m_keyCode{0};
};

}  // namespace kavro
