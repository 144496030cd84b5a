#pragma once

#include <string>

#include "compat/component_owner.h"
#include "compat/hot_key_holder.h"

namespace kavro {

inline constexpr int kMainWindowHotKeyCount = 9;

// HotKey1 to HotKey9 of the main window as the window is laid out, before any
// stored value is read: 1-4 hold Ctrl+K, Ctrl+H, Ctrl+B and Ctrl+A, 5-8 hold
// Ctrl+F5 to Ctrl+F8 and 9 (lap) holds no key. A holder whose word is 0 has
// its hotkey switched off. `number` is 1 to 9; anything else throws
// std::out_of_range.
HotKeyHolder mainWindowHotKey(int number);

// Whether holder `number` is stored at every close, as 5 to 8 are; the
// others are stored only while they differ from their layout.
constexpr bool isAlwaysStoredHotKey(int number) { return number >= 5 && number <= 8; }

// "HotKey1" ... "HotKey9".
std::string mainWindowHotKeyName(int number);

// The holder of that number among the owner's controls. It is looked up by
// name each time, since reading the settings replaces a holder with a new
// one. Throws std::logic_error when the owner has none.
HotKeyHolder& mainWindowHotKeyHolder(const ComponentOwner& owner, int number);

// Gives the owner the holders 1 to 9, laid out as mainWindowHotKey says.
void addMainWindowHotKeyHolders(ComponentOwner& owner);

}  // namespace kavro
