#pragma once

#include <string>

namespace kavro {

// Writes one line to standard error after the program's name, such as
// "kavro: hotkey Ctrl+F5 is taken by another program", and flushes it, so
// that it stands in order with what the toolkit writes there.
void writeErrorLine(const std::string& text);

}  // namespace kavro
