#include "app/main_window_dialogs.h"

#include "settings/main_window_hot_key_holders.h"
#include "ui/window_placement.h"

namespace kavro {

MainWindowDialogs::~MainWindowDialogs() {
    // The windows have no parent; one still open ends with the program.
    delete m_optionDialog.data();
    delete m_helpWindow.data();
    delete m_lapsWindow.data();
    delete m_keysDialog.data();
}

void MainWindowDialogs::createHidden() {
    createOptionDialog();
    createHelpWindow();
}

// Each reference is cleared as soon as its window closes, so that a request
// between the close and the deferred deletion makes a new window instead of
// showing the closing one.
void MainWindowDialogs::createOptionDialog() {
    m_optionDialog = new OptionDialog(*this);
    m_optionDialog->onClosed = [this] { m_optionDialog.clear(); };
}

void MainWindowDialogs::createHelpWindow() {
    m_helpWindow = new HelpWindow;
    m_helpWindow->onClosed = [this] { m_helpWindow.clear(); };
}

void MainWindowDialogs::createLapsWindow() {
    m_lapsWindow = new LapsWindow(m_lapsServices);
    m_lapsWindow->onClosed = [this] { m_lapsWindow.clear(); };
}

void MainWindowDialogs::showLaps() {
    if (!m_lapsWindow) createLapsWindow();
    m_lapsWindow->showInFront();
}

void MainWindowDialogs::lapsChanged() {
    if (m_lapsWindow) m_lapsWindow->refresh();
}

void MainWindowDialogs::showHelp() {
    if (!m_helpWindow) createHelpWindow();
    m_helpWindow->showInFront();
}

void MainWindowDialogs::showOptions() {
    if (!m_optionDialog) createOptionDialog();
    bringToFront(*m_optionDialog);
}

void MainWindowDialogs::showKeys() {
    if (!m_keysDialog) {
        m_keysDialog = new KeysDialog(*this);
        m_keysDialog->onClosed = [this] { m_keysDialog.clear(); };
    }
    bringToFront(*m_keysDialog);
}

static_assert(kKeysDialogHotKeyCount == kMainWindowHotKeyCount);

void MainWindowDialogs::setHotKeys(const KeysDialogHotKeys& words) {
    for (int index = 1; index <= kMainWindowHotKeyCount; ++index)
        setHotKeyOf(index, words[static_cast<std::size_t>(index - 1)]);
    // As the Option dialog's Set: every one is released before any is
    // registered again, so that keys may trade places.
    m_parts.hotKeys.removeAll();
    m_parts.hotKeys.registerAll();
    // An Option dialog still open shows the new start, stop, restart and
    // clear, so that its own Set does not bring the old ones back.
    if (m_optionDialog) m_optionDialog->onCancelClicked();
    tellHotKeysSet();
}

void MainWindowDialogs::hotKeysSet() {
    // The other way round: a Keys dialog still open shows what the Option
    // dialog set, so that its own Set does not bring the old keys back.
    if (m_keysDialog) m_keysDialog->onCancelClicked();
    tellHotKeysSet();
}

void MainWindowDialogs::tellHotKeysSet() const {
    if (!m_parts.onHotKeysSet) return;
    KeysDialogHotKeys set;
    for (int index = 1; index <= kMainWindowHotKeyCount; ++index)
        set[static_cast<std::size_t>(index - 1)] = hotKeyOf(index);
    m_parts.onHotKeysSet(set);
}

ShortCut MainWindowDialogs::hotKeyOf(int index) const {
    return mainWindowHotKeyHolder(m_parts.hotKeyHolders, index).hotKey();
}

void MainWindowDialogs::setHotKeyOf(int index, ShortCut word) {
    mainWindowHotKeyHolder(m_parts.hotKeyHolders, index).setHotKey(word);
}

std::optional<std::uint16_t> MainWindowDialogs::virtualKeyOfScanCode(std::uint32_t scanCode) const {
    // Nothing beyond the key code of a shortcut word is a key.
    const std::optional<unsigned> virtualKey = m_parts.hotKeys.virtualKeyOfScanCode(scanCode);
    if (!virtualKey || *virtualKey > ShortCut::kMaxKey) return std::nullopt;
    return static_cast<std::uint16_t>(*virtualKey);
}

}  // namespace kavro
