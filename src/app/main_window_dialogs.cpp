#include "app/main_window_dialogs.h"

#include "settings/main_window_hot_key_holders.h"

namespace kavro {

MainWindowDialogs::~MainWindowDialogs() {
    // The windows have no parent; one still open ends with the program.
    delete m_optionDialog.data();
    delete m_helpWindow.data();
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

void MainWindowDialogs::showHelp() {
    if (!m_helpWindow) createHelpWindow();
    m_helpWindow->showInFront();
}

void MainWindowDialogs::showOptions() {
    if (!m_optionDialog) createOptionDialog();
    m_optionDialog->show();
    m_optionDialog->raise();
    m_optionDialog->activateWindow();
}

ShortCut MainWindowDialogs::hotKeyOf(int index) const {
    return mainWindowHotKeyHolder(m_parts.hotKeyHolders, index).hotKey();
}

void MainWindowDialogs::setHotKeyOf(int index, ShortCut word) {
    mainWindowHotKeyHolder(m_parts.hotKeyHolders, index).setHotKey(word);
}

}  // namespace kavro
