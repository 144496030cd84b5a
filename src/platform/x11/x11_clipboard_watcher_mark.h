#pragma once

#include <string_view>

namespace kavro {

// Every clipboard watcher of this program, in this copy or another, sets this
// property on the window its requests come from. A watcher reads each new
// text only to show it, so the clipboard owner must not take its fetch for a
// program that keeps the text after this one has ended; the owner looks the
// property up on a requestor's window to tell. It holds the watcher's process
// id, for whoever looks at the window with xprop.
inline constexpr std::string_view kClipboardWatcherMark = "_KAVRO_CLIPBOARD_WATCHER";

}  // namespace kavro
