#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "compat/component.h"
#include "compat/hot_key_holder.h"

// Every name the stored formats put into a settings file or a component
// stream, whatever the program stores in them: the filer's value forms, the
// hotkey holder's class and properties, the colour table. Files written by
// earlier versions must stay readable, so each of these is kept byte for
// byte, odd spellings included; a reader may not "fix" one.
namespace kavro::stored {

// ---- Value forms of the filer --------------------------------------------

// A boolean is written as "1" or "0"; a text reads as true when it is one of
// kTrueTexts, in any letter case.
inline constexpr std::string_view kTrueValue = "1";
inline constexpr std::string_view kFalseValue = "0";
inline constexpr std::array<std::string_view, 3> kTrueTexts = {"1", "TRUE", "YES"};

// A font is four keys beside the item's own key: key + suffix.
inline constexpr std::string_view kFontNameSuffix = "_FontName";
inline constexpr std::string_view kFontSizeSuffix = "_FontSize";
inline constexpr std::string_view kFontColorSuffix = "_FontColor";
inline constexpr std::string_view kFontStyleSuffix = "_FontStyle";

// A list of texts is key_ItemCount and key_Item0, key_Item1, ...
inline constexpr std::string_view kListCountSuffix = "_ItemCount";
inline constexpr std::string_view kListEntrySuffix = "_Item";

// In an INI file a byte stream is key_c (the number of lines) and key_d0,
// key_d1, ... (its hex lines); prop_c and prop_d0 for a stored control.
inline constexpr std::string_view kStreamCountSuffix = "_c";
inline constexpr std::string_view kStreamLineSuffix = "_d";

// ---- The hotkey holder as a component stream -----------------------------

// The class name a holder's record carries.
inline constexpr std::string_view kHotKeyHolderClass = "THotKey";

// The published properties, by their names in the stream.
inline constexpr std::string_view kTagProperty = "Tag";
inline constexpr std::string_view kLeftProperty = "Left";
inline constexpr std::string_view kTopProperty = "Top";
inline constexpr std::string_view kWidthProperty = "Width";
inline constexpr std::string_view kHeightProperty = "Height";
inline constexpr std::string_view kCursorProperty = "Cursor";
inline constexpr std::string_view kHintProperty = "Hint";
inline constexpr std::string_view kHelpContextProperty = "HelpContext";
inline constexpr std::string_view kAnchorsProperty = "Anchors";
inline constexpr std::string_view kAutoSizeProperty = "AutoSize";
inline constexpr std::string_view kBiDiModeProperty = "BiDiMode";
// A property of a property is named "Outer.Inner".
inline constexpr std::string_view kMaxHeightProperty = "Constraints.MaxHeight";
inline constexpr std::string_view kMaxWidthProperty = "Constraints.MaxWidth";
inline constexpr std::string_view kMinHeightProperty = "Constraints.MinHeight";
inline constexpr std::string_view kMinWidthProperty = "Constraints.MinWidth";
inline constexpr std::string_view kEnabledProperty = "Enabled";
inline constexpr std::string_view kHotKeyProperty = "HotKey";  // the shortcut word
inline constexpr std::string_view kInvalidKeysProperty = "InvalidKeys";
inline constexpr std::string_view kModifiersProperty = "Modifiers";
inline constexpr std::string_view kParentBiDiModeProperty = "ParentBiDiMode";
inline constexpr std::string_view kParentShowHintProperty = "ParentShowHint";
inline constexpr std::string_view kPopupMenuProperty = "PopupMenu";
inline constexpr std::string_view kShowHintProperty = "ShowHint";
inline constexpr std::string_view kTabOrderProperty = "TabOrder";
inline constexpr std::string_view kTabStopProperty = "TabStop";
inline constexpr std::string_view kVisibleProperty = "Visible";
inline constexpr std::string_view kOnEnterProperty = "OnEnter";
inline constexpr std::string_view kOnExitProperty = "OnExit";
inline constexpr std::string_view kOnMouseDownProperty = "OnMouseDown";
inline constexpr std::string_view kOnMouseMoveProperty = "OnMouseMove";
inline constexpr std::string_view kOnMouseUpProperty = "OnMouseUp";

// Value names, by ordinal of the enumeration they stand for.
inline constexpr std::string_view kFalseName = "False";
inline constexpr std::string_view kTrueName = "True";
inline constexpr std::string_view kBooleanNames[] = {kFalseName, kTrueName};
inline constexpr std::string_view kAnchorNames[] = {"akLeft", "akTop", "akRight", "akBottom"};
inline constexpr std::string_view kBiDiModeNames[] = {
    "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"};
inline constexpr std::string_view kInvalidKeyNames[] = {"hcNone",    "hcShift",       "hcCtrl",
                                                        "hcAlt",     "hcShiftCtrl",   "hcShiftAlt",
                                                        "hcCtrlAlt", "hcShiftCtrlAlt"};
inline constexpr std::string_view kModifierNames[] = {"hkShift", "hkCtrl", "hkAlt", "hkExt"};

// The cursors a stream may name instead of giving the number; a cursor with a
// name is written by it.
inline constexpr IntConstant kCursorNames[] = {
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

// ---- Colours -------------------------------------------------------------

struct NamedColor {
    std::uint32_t value;
    std::string_view name;
};

inline constexpr std::uint32_t kSystemColor = 0x80000000u;

// Colours are stored by these names where they have one. Where two names
// share a value, the first one is the one written.
inline constexpr std::array<NamedColor, 42> kColorNames{{
    {0x00000000, "clBlack"},
    {0x00000080, "clMaroon"},
    {0x00008000, "clGreen"},
    {0x00008080, "clOlive"},
    {0x00800000, "clNavy"},
    {0x00800080, "clPurple"},
    {0x00808000, "clTeal"},
    {0x00808080, "clGray"},
    {0x00C0C0C0, "clSilver"},
    {0x000000FF, "clRed"},
    {0x0000FF00, "clLime"},
    {0x0000FFFF, "clYellow"},
    {0x00FF0000, "clBlue"},
    {0x00FF00FF, "clFuchsia"},
    {0x00FFFF00, "clAqua"},
    {0x00FFFFFF, "clWhite"},
    {kSystemColor + 0, "clScrollBar"},
    {kSystemColor + 1, "clBackground"},
    {kSystemColor + 2, "clActiveCaption"},
    {kSystemColor + 3, "clInactiveCaption"},
    {kSystemColor + 4, "clMenu"},
    {kSystemColor + 5, "clWindow"},
    {kSystemColor + 6, "clWindowFrame"},
    {kSystemColor + 7, "clMenuText"},
    {kSystemColor + 8, "clWindowText"},
    {kSystemColor + 9, "clCaptionText"},
    {kSystemColor + 10, "clActiveBorder"},
    {kSystemColor + 11, "clInactiveBorder"},
    {kSystemColor + 12, "clAppWorkSpace"},
    {kSystemColor + 13, "clHighlight"},
    {kSystemColor + 14, "clHighlightText"},
    {kSystemColor + 15, "clBtnFace"},
    {kSystemColor + 16, "clBtnShadow"},
    {kSystemColor + 17, "clGrayText"},
    {kSystemColor + 18, "clBtnText"},
    {kSystemColor + 19, "clInactiveCaptionText"},
    {kSystemColor + 20, "clBtnHighlight"},
    {kSystemColor + 21, "cl3DDkShadow"},
    {kSystemColor + 22, "cl3DLight"},
    {kSystemColor + 23, "clInfoText"},
    {kSystemColor + 24, "clInfoBk"},
    {0x1FFFFFFF, "clNone"},
}};

}  // namespace kavro::stored
