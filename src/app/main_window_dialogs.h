#pragma once

#include <QPointer>

#include "app/error_report.h"
#include "app/main_window_hot_keys.h"
#include "clipboard/clipboard_words.h"
#include "clipboard/word_modes.h"
#include "compat/component_owner.h"
#include "ui/help_window.h"
#include "ui/option_dialog.h"

namespace kavro {

// The main window's two other windows, the Option dialog and the Help and
// About window. Each is made hidden at start, destroyed when the user closes
// it and made afresh on the next request; its reference is none in between.
class MainWindowDialogs final : public OptionDialogHost {
  public:
    struct Parts {
        ClipboardWords& words;
        ComponentOwner& hotKeyHolders;
        MainWindowHotKeys& hotKeys;
        WordModes& wordModes;
        ErrorReport& errors;
    };

    explicit MainWindowDialogs(const Parts& parts) : m_parts(parts) {}
    ~MainWindowDialogs() override;

    MainWindowDialogs(const MainWindowDialogs&) = delete;
    MainWindowDialogs& operator=(const MainWindowDialogs&) = delete;

    // At program start, once the main window is complete: the dialog copies
    // the words and hotkeys from it.
    void createHidden();

    void showHelp();
    void showOptions();

    OptionDialog* optionDialog() const { return m_optionDialog; }
    HelpWindow* helpWindow() const { return m_helpWindow; }

    // What the Option dialog needs of the main window.
    ClipboardWords& words() override { return m_parts.words; }
    ShortCut hotKeyOf(int index) const override;
    void setHotKeyOf(int index, ShortCut word) override;
    void removeHotKey(int index) override { m_parts.hotKeys.removeHotKey(index); }
    void addHotKey(int index, ShortCut word) override { m_parts.hotKeys.addHotKey(index, word); }
    std::optional<std::uint16_t> virtualKeyOfScanCode(std::uint32_t scanCode) const override;
    void mainWordOk() override { m_parts.wordModes.acceptMainWord(); }
    void subWordOk() override { m_parts.wordModes.acceptSubWord(); }
    void runHandler(const std::function<void()>& handler) override { m_parts.errors.run(handler); }

  private:
    void createOptionDialog();
    void createHelpWindow();

    Parts m_parts;
    QPointer<OptionDialog> m_optionDialog;
    QPointer<HelpWindow> m_helpWindow;
};

}  // namespace kavro
