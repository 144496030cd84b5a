#pragma once

#include <functional>
#include <string>

namespace kavro {

// The commands the main window's hotkeys run, by hotkey index 1 to 9.
struct HotKeyCommands {
    std::function<void()> toggleKeyMode;      // 1
    std::function<void()> help;               // 2
    std::function<void()> toggleSubwordMode;  // 3
    std::function<void()> toggleSecMode;      // 4
    std::function<void()> start;              // 5
    std::function<void()> stop;               // 6
    std::function<void()> restart;            // 7
    std::function<void()> clear;              // 8
    std::function<void()> lap;                // 9
};

// Runs the command of the index. Other indexes, and commands left unset, do
// nothing.
void dispatchHotKey(int index, const HotKeyCommands& commands);

// The stable id and the description of the index's command, as a desktop
// that binds the shortcuts itself shows them; empty for other indexes.
std::string hotKeyId(int index);
std::string hotKeyDescription(int index);

}  // namespace kavro
