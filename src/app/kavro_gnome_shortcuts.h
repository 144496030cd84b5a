#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/gnome_shortcuts.h"
#include "hotkeys/short_cut.h"
#include "settings/main_window_hot_key_holders.h"

namespace kavro {

// The ids of the program's own GNOME shortcuts start with this, such as
// "kavro-start"; so do their settings paths' last parts.
inline constexpr char kOwnGnomeShortcutPrefix[] = "kavro-";

// The main window's hotkeys as GNOME custom shortcuts, each on the keys of
// its shortcut word and running `program`, an absolute path, with the
// command option of its hotkey; `words` holds the words of hotkeys 1 to 9.
// A hotkey switched off (word 0) has none, as has one without a command
// option. A word whose key GNOME has no name for gives a shortcut without
// keys.
std::vector<GnomeShortcut> kavroGnomeShortcuts(
    const std::string& program, const std::array<ShortCut, kMainWindowHotKeyCount>& words);

// The hotkey index of one of the program's own GNOME shortcuts, by its id;
// 0 for an id of none.
int hotKeyOfGnomeShortcut(const std::string& id);

}  // namespace kavro
