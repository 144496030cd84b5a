#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/component.h"
#include "settings/hot_key_holder.h"

// Every name the settings code puts into a settings file or a component
// stream, and every name it looks for there. Files written by earlier
// versions must stay readable, so each of these is kept byte for byte,
// odd spellings included; a reader may not "fix" one.
namespace kavro::stored {

// ---- The program's items -------------------------------------------------
// Code names the item; the item gives section, key and default.

// Item names.
// "Clipboad1", misspelt, is the stored name of the Clipboard entry.
inline constexpr std::string_view kClipboardCheckedItem = "Clipboad1Checked";
inline constexpr std::string_view kSecModeCheckedItem = "sec1Checked";  // the Sec entry
inline constexpr std::string_view kMainWordItem = "pword";              // the main word
inline constexpr std::string_view kHotKey5Item = "HotKey5Component";
inline constexpr std::string_view kHotKey6Item = "HotKey6Component";
inline constexpr std::string_view kHotKey7Item = "HotKey7Component";
inline constexpr std::string_view kHotKey8Item = "HotKey8Component";
inline constexpr std::string_view kSubWordItem = "subwd";       // the sub word
inline constexpr std::string_view kWindowTopItem = "Form1Top";  // "Form1": the main window
inline constexpr std::string_view kWindowLeftItem = "Form1Left";
inline constexpr std::string_view kClipHintCheckedItem = "ClipHint1Checked";

// The items of the stored hotkey holders HotKey5 to HotKey8, in that order.
inline constexpr std::array<std::string_view, 4> kStoredHotKeyItems = {kHotKey5Item, kHotKey6Item,
                                                                       kHotKey7Item, kHotKey8Item};

// Sections: "Form\" and the stored name of the control; the two words have
// sections of their own.
inline constexpr std::string_view kClipboardSection = "Form\\Clipboad1";  // misspelt, as above
inline constexpr std::string_view kSecModeSection = "Form\\sec1";
inline constexpr std::string_view kMainWordSection = "pword";
inline constexpr std::string_view kHotKey5Section = "Form\\HotKey5";
inline constexpr std::string_view kHotKey6Section = "Form\\HotKey6";
inline constexpr std::string_view kHotKey7Section = "Form\\HotKey7";
inline constexpr std::string_view kHotKey8Section = "Form\\HotKey8";
inline constexpr std::string_view kSubWordSection = "subwd";
inline constexpr std::string_view kWindowSection = "Form\\Form1";
inline constexpr std::string_view kClipHintSection = "Form\\ClipHint1";

// Keys: the property of the control that the value stood for.
inline constexpr std::string_view kCheckedKey = "Checked";
inline constexpr std::string_view kTextKey = "AsString";
inline constexpr std::string_view kComponentKey = "prop";  // a whole control, as a stream
inline constexpr std::string_view kTopKey = "Top";
inline constexpr std::string_view kLeftKey = "Left";

// Defaults, as texts: what a read gives for a value that is not stored.
inline constexpr std::string_view kUncheckedDefault = "False";
inline constexpr std::string_view kMainWordDefault = "Kavro";
inline constexpr std::string_view kWindowPositionDefault = "250";
inline constexpr std::string_view kNoDefault = "";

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

// ---- Files ---------------------------------------------------------------

// The settings file is named after the program, with this extension.
inline constexpr std::string_view kSettingsFileExtension = ".ini";
// The folder of the program's files in the per-user configuration folder.
inline constexpr std::string_view kConfigFolder = "kavro";
// The file that stands in for the registry, in that folder.
inline constexpr std::string_view kRegistryFileName = "registry.reg";

// ---- The hotkey holder as a component stream -----------------------------

// The class name a holder's record carries.
inline constexpr std::string_view kHotKeyHolderClass = "THotKey";
// The main window's holders are this and their number: "HotKey1" ... "HotKey8".
inline constexpr std::string_view kHotKeyHolderNamePrefix = "HotKey";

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
