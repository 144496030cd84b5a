/*
 * Passes the holders' current words to the hotkey service and sends each press it reports to the
 * window's commands.
 */
#include "app/main_window_hot_keys.h"

#include "settings/main_window_hot_key_holders.h"

namespace kavro {

// The service is built on the registrar, so m_registrar must stay declared before m_service.
MainWindowHotKeys::MainWindowHotKeys(std::unique_ptr<HotKeyRegistrar> registrar,
                                     const ComponentOwner& holders, HotKeyCommands commands,
                                     ErrorReport& errors)
    : m_registrar(std::move(registrar)),
      m_holders(holders),
      m_commands(std::move(commands)),
      m_service(*m_registrar, [&errors](const std::exception& error) { errors.report(error); }) {
    m_service.setActivatesWindow(false);
    m_service.setOnHotKey([this](std::int32_t index) { onHotKeyPressed(index); });
}

ShortCut MainWindowHotKeys::wordOf(int number) const {
    return mainWindowHotKeyHolder(m_holders, number).hotKey();
}

void MainWindowHotKeys::registerAll() {
    for (int number = 1; number <= kMainWindowHotKeyCount; ++number)
        addHotKey(number, wordOf(number));
}

// Goes by number, not by word, so it still releases the old combinations after setHotKeys has put
// new words in the holders.
void MainWindowHotKeys::removeAll() {
    for (int number = 1; number <= kMainWindowHotKeyCount; ++number) m_service.removeHotKey(number);
}

}  // namespace kavro
