#pragma once

// What the main window's hotkeys are called towards the desktop, by hotkey
// index 1 to 9: a desktop that binds shortcuts itself (the desktop portal)
// stores each under its id and shows its description in its keyboard
// settings. The ids are never changed: a desktop keeps the user's own
// combination for an id from one start of the program to the next.
namespace kavro {

struct HotKeyText {
    const char* id;
    const char* description;
};

inline constexpr HotKeyText kMainWindowHotKeyTexts[] = {
    {"key-mode", "Turn Key mode on or off"},
    {"help", "Show the help"},
    {"subword-mode", "Turn Subword mode on or off"},
    {"sec-mode", "Turn sec mode on or off"},
    {"start", "Start the stopwatch"},
    {"stop", "Stop the stopwatch"},
    {"restart", "Restart the stopwatch"},
    {"clear", "Clear the stopwatch"},
    {"lap", "Record a lap"},
};

}  // namespace kavro
