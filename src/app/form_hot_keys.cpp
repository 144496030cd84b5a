/*
 * Turns hotkey presses into the window's commands; one number, counted from 1, names the same
 * hotkey in the holders, the registration and the dispatch.
 */
#include "app/form_hot_keys.h"

#include "settings/main_form_hot_keys.h"

namespace kavro {

// The registrar parameter is empty after the move, so HookHotKey1 gets *m_registrar, which is
// declared before it.
FormHotKeys::FormHotKeys(std::unique_ptr<HotKeyRegistrar> registrar, const TComponentOwner& holders,
                         HotKeyCommands commands, ErrorReport& errors)
    : m_registrar(std::move(registrar)),
      m_holders(holders),
      m_commands(std::move(commands)),
      HookHotKey1(*m_registrar, [&errors](const std::exception& error) { errors.Report(error); }) {
    HookHotKey1.Activate = false;
    HookHotKey1.OnHotKey = [this](THookHotKey&, std::int32_t Index) { HookHotKey1HotKey(Index); };
}

TShortCut FormHotKeys::WordOf(int number) const {
    return MainFormHotKeyHolder(m_holders, number).HotKey();
}

// Takes the holders' words as they are now; a later change to a holder registers nothing by
// itself.
void FormHotKeys::RegisterAll() {
    for (int number = 1; number <= kMainFormHotKeyCount; ++number)
        HookHotKey1.AddHotKey(number, WordOf(number));
}

void FormHotKeys::RemoveAll() {
    for (int number = 1; number <= kMainFormHotKeyCount; ++number) HookHotKey1.RemoveHotKey(number);
}

}  // namespace kavro
