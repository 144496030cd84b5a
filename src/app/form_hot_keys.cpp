#include "app/form_hot_keys.h"

#include <string>

#include "settings/main_form_hot_keys.h"

namespace kavro {

FormHotKeys::FormHotKeys(std::unique_ptr<HotKeyRegistrar> registrar,
                         const TComponentOwner& holders, HotKeyCommands commands,
                         ErrorReport& errors)
    : m_registrar(std::move(registrar)),
      m_holders(holders),
      m_commands(std::move(commands)),
      HookHotKey1(*m_registrar, [&errors](const std::exception& error) { errors.Report(error); }) {
    HookHotKey1.Activate = false;
    HookHotKey1.OnHotKey = [this](THookHotKey&, std::int32_t Index) { HookHotKey1HotKey(Index); };
}

TShortCut FormHotKeys::WordOf(int number) const {
    // Holders are found by name: one read from the settings replaces the
    // holder of that name.
    const TComponent* holder = m_holders.FindComponent("HotKey" + std::to_string(number));
    return dynamic_cast<const THotKey&>(*holder).HotKey();
}

void FormHotKeys::RegisterAll() {
    for (int number = 1; number <= kMainFormHotKeyCount; ++number)
        HookHotKey1.AddHotKey(number, WordOf(number));
}

void FormHotKeys::RemoveAll() {
    for (int number = 1; number <= kMainFormHotKeyCount; ++number) HookHotKey1.RemoveHotKey(number);
}

void FormHotKeys::ReplaceConfigurable() {
    for (int number = 5; number <= kMainFormHotKeyCount; ++number)
        HookHotKey1.ReplaceHotKey(number, WordOf(number));
}

}  // namespace kavro
