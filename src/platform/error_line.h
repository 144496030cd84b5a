#pragma once

#include <string>
#include <string_view>

#include "platform/message_box.h"

namespace kavro {

// Writes one line to standard error after the program's name, such as
// "kavro: hotkey Ctrl+F5 is taken by another program", and flushes it, so
// that it stands in order with what the toolkit writes there. It never
// throws, so it serves where a report itself has failed.
void writeErrorLine(std::string_view text) noexcept;

// Messages of a run without windows, such as a command of the command line:
// each is one line on standard error.
class ErrorLineMessageBox final : public MessageBox {
  public:
    void show(const std::string& caption, const std::string& text, MessageIcon icon) override;
};

}  // namespace kavro
