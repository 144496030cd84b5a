#pragma once

#include <QPointer>

#include "app/error_report.h"
#include "app/laps_window_services.h"
#include "app/main_window_hot_keys.h"
#include "clipboard/clipboard_words.h"
#include "clipboard/word_modes.h"
#include "compat/component_owner.h"
#include "stopwatch/lap_list.h"
#include "ui/help_window.h"
#include "ui/keys_dialog.h"
#include "ui/laps_window.h"
#include "ui/option_dialog.h"

namespace kavro {

class Clipboard;

// The main window's other windows: the Option dialog, the Help and About
// window, the Laps window and the Keys dialog. The first two are made hidden
// at start, the Laps window on its first request, the Keys dialog when the
// Option dialog first asks for it; each is destroyed when the user closes it
// and made afresh on the next request, and its reference is none in between.
class MainWindowDialogs final : public OptionDialogHost, public KeysDialogHost {
  public:
    struct Parts {
        ClipboardWords& words;
        ComponentOwner& hotKeyHolders;
        MainWindowHotKeys& hotKeys;
        WordModes& wordModes;
        ErrorReport& errors;
        const LapList& laps;
        Clipboard& clipboard;
        // Runs after the Option or Keys dialog's Set has registered the new
        // hotkeys, with the words of all nine; may be unset.
        std::function<void(const KeysDialogHotKeys& words)> onHotKeysSet;
    };

    explicit MainWindowDialogs(const Parts& parts)
        : m_parts(parts), m_lapsServices(parts.laps, parts.clipboard, parts.errors) {}
    ~MainWindowDialogs() override;

    MainWindowDialogs(const MainWindowDialogs&) = delete;
    MainWindowDialogs& operator=(const MainWindowDialogs&) = delete;

    // At program start, once the main window is complete: the dialog copies
    // the words and hotkeys from it.
    void createHidden();

    void showHelp();
    void showOptions();
    void showLaps();
    // After every change of the lap list, for an open Laps window.
    void lapsChanged();

    OptionDialog* optionDialog() const { return m_optionDialog; }
    HelpWindow* helpWindow() const { return m_helpWindow; }
    LapsWindow* lapsWindow() const { return m_lapsWindow; }
    KeysDialog* keysDialog() const { return m_keysDialog; }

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
    void showKeys() override;
    void hotKeysSet() override;

    // What the Keys dialog needs besides.
    void setHotKeys(const KeysDialogHotKeys& words) override;

  private:
    // Runs the window's onHotKeysSet with every hotkey as the holders have it.
    void tellHotKeysSet() const;
    void createOptionDialog();
    void createHelpWindow();
    void createLapsWindow();

    Parts m_parts;
    LapsWindowServices m_lapsServices;
    QPointer<OptionDialog> m_optionDialog;
    QPointer<HelpWindow> m_helpWindow;
    QPointer<LapsWindow> m_lapsWindow;
    QPointer<KeysDialog> m_keysDialog;
};

}  // namespace kavro
