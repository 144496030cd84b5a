#pragma once

#include <functional>
#include <memory>

#include "app/error_report.h"
#include "hotkeys/hook_hot_key.h"
#include "hotkeys/hot_key_table.h"
#include "platform/hotkey_registrar.h"
#include "settings/component_owner.h"
#include "settings/hot_key.h"

namespace kavro {

// The main window's eight system-wide hotkeys: registered from the hotkey
// holders as the window is created, removed as it closes, each press turned
// into one of the window's commands. A hotkey never brings the strip forward.
class FormHotKeys final {
  public:
    FormHotKeys(std::unique_ptr<HotKeyRegistrar> registrar, const TComponentOwner& holders,
                HotKeyCommands commands, ErrorReport& errors);

    void RegisterAll();
    void RemoveAll();
    // The Option dialog gives an index a new combination; a refused one
    // leaves the index without a hotkey.
    void ReplaceHotKey(int index, TShortCut word) { HookHotKey1.ReplaceHotKey(index, word); }

    // The shortcut word of HotKey1 ... HotKey8.
    TShortCut WordOf(int number) const;

  private:
    void HookHotKey1HotKey(std::int32_t Index) const { DispatchHotKey(Index, m_commands); }

    std::unique_ptr<HotKeyRegistrar> m_registrar;
    const TComponentOwner& m_holders;
    HotKeyCommands m_commands;
    THookHotKey HookHotKey1;
};

}  // namespace kavro
