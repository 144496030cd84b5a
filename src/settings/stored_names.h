#pragma once

#include <array>
#include <string_view>

// Every name of the program's own settings: its items with their sections,
// keys and defaults, and where its files are. The names of the stored formats
// themselves are in compat/stored_format_names.h. Files written by earlier
// versions must stay readable, so each of these is kept byte for byte, odd
// spellings included; a reader may not "fix" one.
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
// Stored only while they differ from the window's own hotkeys: 1 to 4, and 9
// (lap), which has none.
inline constexpr std::string_view kHotKey1Item = "HotKey1Component";
inline constexpr std::string_view kHotKey2Item = "HotKey2Component";
inline constexpr std::string_view kHotKey3Item = "HotKey3Component";
inline constexpr std::string_view kHotKey4Item = "HotKey4Component";
inline constexpr std::string_view kHotKey9Item = "HotKey9Component";

// The items of the hotkey holders HotKey1 to HotKey9, in that order.
inline constexpr std::array<std::string_view, 9> kHotKeyItems = {
    kHotKey1Item, kHotKey2Item, kHotKey3Item, kHotKey4Item, kHotKey5Item,
    kHotKey6Item, kHotKey7Item, kHotKey8Item, kHotKey9Item};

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
inline constexpr std::string_view kHotKey1Section = "Form\\HotKey1";
inline constexpr std::string_view kHotKey2Section = "Form\\HotKey2";
inline constexpr std::string_view kHotKey3Section = "Form\\HotKey3";
inline constexpr std::string_view kHotKey4Section = "Form\\HotKey4";
inline constexpr std::string_view kHotKey9Section = "Form\\HotKey9";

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

// ---- Files ---------------------------------------------------------------

// The settings file is named after the program, with this extension.
inline constexpr std::string_view kSettingsFileExtension = ".ini";
// The folder of the program's files in the per-user configuration folder.
inline constexpr std::string_view kConfigFolder = "kavro";
// The file that stands in for the registry, in that folder.
inline constexpr std::string_view kRegistryFileName = "registry.reg";

// ---- The main window's hotkey holders ------------------------------------

// The main window's holders are this and their number: "HotKey1" ... "HotKey9".
inline constexpr std::string_view kHotKeyHolderNamePrefix = "HotKey";

}  // namespace kavro::stored
