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

// The main window's eight hotkeys as GNOME custom shortcuts, each on the
// keys of its shortcut word and running `program`, an absolute path, with
// the command option of its hotkey; `words` holds the words of hotkeys 1 to
// 8. A word whose key GNOME has no name for gives a shortcut without keys.
std::vector<GnomeShortcut> kavroGnomeShortcuts(
    const std::string& program, const std::array<ShortCut, kMainWindowHotKeyCount>& words);

}  // namespace kavro
