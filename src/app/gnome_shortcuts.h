#pragma once

#include <string>
#include <vector>

namespace kavro {

// One custom keyboard shortcut as GNOME keeps it.
struct GnomeShortcut {
    // The last part of its settings path, unique among the shortcuts.
    std::string id;
    // What GNOME's keyboard settings list it as.
    std::string name;
    // A command line, read as a shell reads one (quotes, no pipes).
    std::string command;
    // A GTK accelerator such as "<Control>F5"; empty for a shortcut without
    // keys, as GNOME keeps one the user has turned off.
    std::string binding;
};

// Makes this program's own custom shortcuts in GNOME exactly `shortcuts`,
// through GSettings, and returns once they are saved. The program's own are
// those whose id starts with `ownPrefix`; every other one is the user's and
// keeps its place in the list and its keys. An own shortcut that was listed
// already keeps its place; a new one goes at the end; one not in
// `shortcuts` is taken off the list and its keys are reset. Throws
// std::runtime_error with one line that says why: before anything is
// changed, where GSettings has no schema for GNOME's custom shortcuts or
// they are locked against changes; after, where GSettings did not keep the
// change, as dconf without the session bus does not.
void replaceOwnGnomeShortcuts(const std::string& ownPrefix,
                              const std::vector<GnomeShortcut>& shortcuts);

// Whether GNOME lists any of this program's own custom shortcuts, those whose
// id starts with `ownPrefix`. False, and nothing said, where there is no GIO
// or GSettings has no schema for the list.
bool hasOwnGnomeShortcuts(const std::string& ownPrefix);

}  // namespace kavro
