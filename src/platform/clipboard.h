#pragma once

#include <optional>
#include <string>

namespace kavro {

// The desktop clipboard as plain text, in bytes (UTF-8 here).
class Clipboard {
  public:
    Clipboard() = default;
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;
    virtual ~Clipboard() = default;

    // Replaces whatever the clipboard holds by this text alone.
    virtual void setText(const std::string& text) = 0;
    // The start of the text the clipboard holds now (as much as the
    // implementation reads, at least 100 bytes when there are that many), or
    // none when it holds no text.
    virtual std::optional<std::string> text() const = 0;
};

}  // namespace kavro
