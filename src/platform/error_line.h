#pragma once

#include <string_view>

namespace kavro {

// Writes one line to standard error after the program's name, such as
// "kavro: hotkey Ctrl+F5 is taken by another program", and flushes it, so
// that it stands in order with what the toolkit writes there. It never
// throws, so it serves where a report itself has failed.
void writeErrorLine(std::string_view text) noexcept;

}  // namespace kavro
