#pragma once

#include <string>

#include "compat/component_owner.h"
#include "compat/hot_key_holder.h"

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

}  // namespace kavro
