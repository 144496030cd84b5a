#pragma once

#include <functional>
#include <memory>

#include "app/error_report.h"
#include "compat/component_owner.h"
#include "compat/hot_key_holder.h"
#include "hotkeys/hot_key_service.h"
#include "hotkeys/hot_key_table.h"
#include "platform/hotkey_registrar.h"

namespace kavro {

// The main window's nine system-wide hotkeys: registered from the hotkey
// holders as the window is created, removed as it closes, each press turned
// into one of the window's commands. A hotkey never brings the strip forward.
// A holder without a key (word 0) has its hotkey switched off: nothing is
// registered for it, and nothing is said about it.
class MainWindowHotKeys final {
  public:
    MainWindowHotKeys(std::unique_ptr<HotKeyRegistrar> registrar, const ComponentOwner& holders,
                      HotKeyCommands commands, ErrorReport& errors);

    void registerAll();
    void removeAll();
    // The Option and Keys dialogs release the combinations of indexes and
    // then give them new ones; a refused one leaves its index without a
    // hotkey.
    void removeHotKey(int index) { m_service.removeHotKey(index); }
    void addHotKey(int index, ShortCut word) {
        if (word.word() != 0) m_service.addHotKey(index, word);
    }
    // The virtual key the registrar sees a physical key as, in the keyboard
    // layout in use.
    std::optional<unsigned> virtualKeyOfScanCode(std::uint32_t scanCode) const {
        return m_registrar->virtualKeyOfScanCode(scanCode);
    }

    // Whether this copy holds the hotkeys, or another copy does.
    bool holdsHotKeys() const { return m_registrar->holdsHotKeys(); }

    // The shortcut word of hotkey holder `number`, 1 to 9; the holders are
    // stored as HotKey1 ... HotKey9.
    ShortCut wordOf(int number) const;

  private:
    void onHotKeyPressed(std::int32_t index) const { dispatchHotKey(index, m_commands); }

    std::unique_ptr<HotKeyRegistrar> m_registrar;
    const ComponentOwner& m_holders;
    HotKeyCommands m_commands;
    HotKeyService m_service;
};

}  // namespace kavro
