#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/hotkey_registrar.h"

class QWidget;

namespace kavro {

// How a hotkey index is called towards the desktop: a stable id, under which
// the desktop keeps the user's own combination, and what it does.
struct PortalShortcutText {
    std::string id;
    std::string description;
};

// Asks the session bus, without waiting, whether a desktop portal offers
// global shortcuts: whether its GlobalShortcuts interface answers for its
// version. `onAnswer` runs once, from the event loop: true when it answered,
// false when there is no session bus, no portal or no such interface, or no
// answer within `limit`. Destroying the returned object before then drops
// the question.
std::shared_ptr<void> askForGlobalShortcutsPortal(std::chrono::milliseconds limit,
                                                  std::function<void(bool available)> onAnswer);

// Hotkeys bound by the desktop through the portal's GlobalShortcuts interface
// on the session bus, as Wayland desktops offer them; nothing is grabbed on
// X. The desktop may ask the user to confirm or change the combinations, and
// keeps the user's choice under each id, so registrations are answered at
// once and bound together, in one session under the same name at every
// start, from the event loop: every change made in one go, such as the
// Option dialog's four, leads to one new session for all hotkeys. The
// shortcuts are bound where the desktop does not have them all already, or
// where one has been given another combination since its last binding. A
// combination the desktop leaves without a key writes one line to standard
// error. When the portal refuses the session, binds none of the hotkeys or
// goes away, it says so in one line, registers nothing from then on and
// calls `onGiveUp` from the event loop. `owner` is the window
// activateOwnerWindow brings forward and the desktop's dialog belongs to; it
// must outlive the registrar.
std::unique_ptr<HotKeyRegistrar> createPortalHotKeyRegistrar(
    QWidget& owner, std::function<PortalShortcutText(int index)> textOf,
    std::function<void()> onGiveUp);

}  // namespace kavro
