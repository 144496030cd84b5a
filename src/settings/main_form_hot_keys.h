#pragma once

#include "settings/hot_key.h"

namespace kavro {

inline constexpr int kMainFormHotKeyCount = 8;

// HotKey1 to HotKey8 of the main window as the window is laid out, before any
// stored value is read: 1-4 hold Ctrl+K, Ctrl+H, Ctrl+B and Ctrl+A and are
// never stored; 5-8 hold Ctrl+F5 to Ctrl+F8 and are. `number` is 1 to 8;
// anything else throws std::out_of_range.
THotKey MainFormHotKey(int number);

}  // namespace kavro
