#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/component.h"
#include "settings/enum_set.h"

namespace kavro {

// A shortcut word: the virtual-key code in bits 0-12 and the modifier keys in
// the three bits above it.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// A mouse cursor: 0 and below are the standard shapes.
using TCursor = std::int32_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHandPoint = -21;

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = EnumSet<TAnchorKind>;

enum class TBiDiMode {
    bdLeftToRight,
    bdRightToLeft,
    bdRightToLeftNoAlign,
    bdRightToLeftReadingOnly
};

// Modifier combinations the control refuses while a key is typed into it.
enum class THKInvalidKey {
    hcNone,
    hcShift,
    hcCtrl,
    hcAlt,
    hcShiftCtrl,
    hcShiftAlt,
    hcCtrlAlt,
    hcShiftCtrlAlt
};
using THKInvalidKeys = EnumSet<THKInvalidKey>;

enum class THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = EnumSet<THKModifier>;

struct TSizeConstraints {
    std::int32_t MaxHeight{0};
    std::int32_t MaxWidth{0};
    std::int32_t MinHeight{0};
    std::int32_t MinWidth{0};

    bool operator==(const TSizeConstraints&) const = default;
};

// The hotkey holder: an invisible control of the main window that only keeps
// a shortcut, so that the shortcut can be stored and read back with the
// window's other values. The fields are its published properties.
class THotKey final : public TComponent {
  public:
    static const ComponentClass& StaticClass();
    const ComponentClass& ClassType() const override { return StaticClass(); }

    // Setting the word takes its key code and its Shift, Ctrl and Alt flags;
    // hkExt stays as it was. Reading gives the low byte of the key code with
    // the flags of Modifiers as they are now, so a later change of Modifiers
    // changes the word, and hkExt and key bits 8-12 do not come back.
    TShortCut HotKey() const;
    void SetHotKey(TShortCut value);
    std::uint16_t KeyCode() const { return KeyCode_; }

    std::int32_t Tag{0};
    std::int32_t Left{0};
    std::int32_t Top{0};
    std::int32_t Width{121};
    std::int32_t Height{21};
    TCursor Cursor{crDefault};
    std::string Hint;
    std::int32_t HelpContext{0};
    TAnchors Anchors{TAnchorKind::akLeft, TAnchorKind::akTop};
    bool AutoSize{true};
    TBiDiMode BiDiMode{TBiDiMode::bdLeftToRight};  // stored only while ParentBiDiMode is false
    TSizeConstraints Constraints;
    bool Enabled{true};
    THKInvalidKeys InvalidKeys;
    THKModifiers Modifiers;
    bool ParentBiDiMode{true};
    bool ParentShowHint{true};
    // The popup menu as the stream names it: its name when the window owns it,
    // "Owner" for the window itself, "OwnerName.Name" for another owner's.
    std::optional<std::string> PopupMenu;
    bool ShowHint{false};  // stored only while ParentShowHint is false
    std::int32_t TabOrder{-1};
    bool TabStop{true};
    bool Visible{true};
    // Handlers by name; the program assigns none.
    std::optional<std::string> OnEnter;
    std::optional<std::string> OnExit;
    std::optional<std::string> OnMouseDown;
    std::optional<std::string> OnMouseMove;
    std::optional<std::string> OnMouseUp;

    bool operator==(const THotKey&) const = default;

  private:
    std::uint16_t KeyCode_{0};
};

}  // namespace kavro
