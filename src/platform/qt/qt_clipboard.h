#pragma once

#include <optional>
#include <string>

#include "platform/clipboard.h"

namespace kavro {

// Writes the desktop clipboard through the toolkit, which serves the text to
// other programs and hands it to a clipboard manager at exit. What the
// clipboard holds is learnt from the clipboard watcher after each change.
class QtClipboard final : public Clipboard {
  public:
    void setText(const std::string& text) override;
    std::optional<std::string> text() const override { return m_heldText; }

    void setHeldText(std::optional<std::string> text) { m_heldText = std::move(text); }

  private:
    std::optional<std::string> m_heldText;
};

}  // namespace kavro
