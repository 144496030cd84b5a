#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace kavro {

// What the clipboard held right after one change.
struct ClipboardSnapshot {
    // Whether the clipboard then held text that could be read.
    bool hasText{false};
    // The first bytes of that text as UTF-8: at most the limit the watcher was
    // made with, and never ending in part of a multi-byte character (see
    // utf8Prefix). Empty when hasText is false.
    std::string textPrefix;

    bool operator==(const ClipboardSnapshot&) const = default;
};

// Follows the desktop clipboard and tells what it holds after each change,
// without ever holding more of its text than a short prefix.
class ClipboardWatcher {
  public:
    ClipboardWatcher() = default;
    ClipboardWatcher(const ClipboardWatcher&) = delete;
    ClipboardWatcher& operator=(const ClipboardWatcher&) = delete;
    virtual ~ClipboardWatcher() = default;

    // Called on the user-interface thread once for every change of the
    // clipboard's content (by any program, this one included), with what it
    // then held. Changes that come while the content of an earlier one is
    // still being read may be reported together, as one call with the newest
    // content. Changes before this is set are not reported. The callback
    // must not destroy the watcher.
    virtual void setOnChange(std::function<void(const ClipboardSnapshot&)> onChange) = 0;
};

// The watcher of the X11 CLIPBOARD selection on $DISPLAY, keeping at most
// prefixLimit bytes of text. Made and destroyed on the user-interface thread,
// the one of the Qt application object, which must already exist. Throws
// std::runtime_error when no X display can be opened.
std::unique_ptr<ClipboardWatcher> createX11ClipboardWatcher(std::size_t prefixLimit);

}  // namespace kavro
