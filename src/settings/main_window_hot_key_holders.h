#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "compat/component_owner.h"
#include "compat/hot_key_holder.h"
#include "compat/settings_manager.h"
#include "platform/message_box.h"

namespace kavro {

inline constexpr int kMainWindowHotKeyCount = 8;

// HotKey1 to HotKey8 of the main window as the window is laid out, before any
// stored value is read: 1-4 hold Ctrl+K, Ctrl+H, Ctrl+B and Ctrl+A and are
// never stored; 5-8 hold Ctrl+F5 to Ctrl+F8 and are. `number` is 1 to 8;
// anything else throws std::out_of_range.
HotKeyHolder mainWindowHotKey(int number);

// "HotKey1" ... "HotKey8".
std::string mainWindowHotKeyName(int number);

// The holder of that number among the owner's controls. It is looked up by
// name each time, since reading the settings replaces a holder with a new
// one. Throws std::logic_error when the owner has none.
HotKeyHolder& mainWindowHotKeyHolder(const ComponentOwner& owner, int number);

// Gives the owner the holders 1 to 8, laid out as mainWindowHotKey says.
void addMainWindowHotKeyHolders(ComponentOwner& owner);

// Reads the stored holders, 5 to 8, into the owner's holders of those
// numbers, each through its item of the program's settings; writes them
// back the same way.
void restoreStoredHotKeyHolders(SettingsManager& manager, ComponentOwner& owner);
void storeStoredHotKeyHolders(SettingsManager& manager, const ComponentOwner& owner);

// The shortcut words of the main window's hotkeys 1 to 8, at index 0 to 7,
// as a copy that starts with `settingsFile` registers them: 1 to 4 as laid
// out, 5 to 8 as stored there, or as laid out where the file holds none.
// Messages of the settings code go through `messages`.
std::array<ShortCut, kMainWindowHotKeyCount> readMainWindowHotKeys(
    const std::filesystem::path& settingsFile, MessageBox& messages);

}  // namespace kavro
