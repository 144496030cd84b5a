#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "clipboard/clipboard_words.h"
#include "hotkeys/short_cut.h"
#include "ui/fixed_window.h"

class QGroupBox;
class QLineEdit;

namespace kavro {

class HotKeyField;
class FlatButton;
class StripLabel;

// What the Option dialog needs of the main window, and all it may touch
// there. The main window implements it and outlives every dialog.
class OptionDialogHost {
  public:
    virtual ~OptionDialogHost() = default;

    // The main and sub words. The dialog's edit fields write them on every
    // change, without Ok; nothing else follows from that.
    virtual ClipboardWords& words() = 0;
    // The main window's hotkey holders for start, stop, restart and clear, by
    // their hotkey index 5 to 8.
    virtual ShortCut hotKeyOf(int index) const = 0;
    virtual void setHotKeyOf(int index, ShortCut hotKey) = 0;
    // The hotkey service's removeHotKey and addHotKey. A combination that
    // cannot be registered is left unregistered and nothing is shown.
    virtual void removeHotKey(int index) = 0;
    virtual void addHotKey(int index, ShortCut hotKey) = 0;
    // The virtual key of a physical key by its scan code, as the hotkeys see
    // it in the keyboard layout in use; none where nothing tells.
    virtual std::optional<std::uint16_t> virtualKeyOfScanCode(std::uint32_t scanCode) const {
        static_cast<void>(scanCode);
        return std::nullopt;
    }
    // The word modes' operations for the two Ok buttons: place the main word
    // (and end Subword mode), or place the sub word.
    virtual void mainWordOk() = 0;
    virtual void subWordOk() = 0;
    // Runs one handler of the dialog through the application's error report,
    // so that a failure (a clipboard that cannot be opened) ends the handler
    // and not the program.
    virtual void runHandler(const std::function<void()>& handler) = 0;
    // Shows the Keys dialog, where every hotkey can be changed.
    virtual void showKeys() {}
    // After Set has registered the four hotkeys anew.
    virtual void hotKeysSet() {}
};

// The Option dialog's controls, in focus order, then as drawn.
struct OptionDialogControls {
    QLineEdit* mainWordEdit;
    QLineEdit* subWordEdit;
    QGroupBox* hotKeyGroup;
    HotKeyField* startHotKeyField;
    HotKeyField* stopHotKeyField;
    HotKeyField* restartHotKeyField;
    HotKeyField* clearHotKeyField;
    StripLabel* startLabel;
    StripLabel* stopLabel;
    StripLabel* restartLabel;
    StripLabel* clearLabel;
    FlatButton* cancelButton;
    FlatButton* applyButton;
    StripLabel* mainWordTitle;
    StripLabel* mainWordSquare;
    FlatButton* mainWordOkButton;
    FlatButton* swapWordsButton;
    StripLabel* subWordTitle;
    StripLabel* subWordSquare;
    FlatButton* subWordOkButton;
    FlatButton* exitButton;
    // The way to the Keys dialog, in the hotkey group beside Set.
    FlatButton* keysButton;

    std::array<HotKeyField*, 4> hotKeyFields() const {
        return {startHotKeyField, stopHotKeyField, restartHotKeyField, clearHotKeyField};
    }
};

// The Option dialog: the four configurable hotkeys (5 to 8: start, stop,
// restart, clear) and the two clipboard words.
//
// It is modeless and a window of its own. Its hotkey fields are copies that
// reach the main window only through Set; its word fields write the words at
// once. Closing it, by Exit, Escape or the close box, destroys it: hotkey
// edits not set are lost.
//
// How the main window holds it (see MainWindowDialogs): a
// QPointer<OptionDialog>, which is null while no dialog exists and becomes
// null by itself when a closed dialog is destroyed (on the return to the
// event loop).
//   - At start, right after the main window's own setup, a dialog is made and
//     left hidden. Its fields, with the copies of the words and hotkeys, come
//     with its controls when it first shows (see FixedWindow): the main
//     window's values are still those just loaded then, as nothing but this
//     dialog changes them.
//   - showOptions (the menu's Option entry) makes a dialog if there is none,
//     then shows it (restored if minimised), raises it and activates it, so
//     that an open dialog comes forward.
//   - When the main window is destroyed it deletes a dialog that still
//     exists; the dialog alone does not keep the program running.
class OptionDialog final : public FixedWindow {
  public:
    // Created hidden, without a parent.
    explicit OptionDialog(OptionDialogHost& host);

    // Runs once the dialog has accepted closing (finishClosing), before its
    // deferred deletion.
    std::function<void()> onClosed;

    // The controls, built with loadFromHost run at the first call.
    const OptionDialogControls& controls();

    // Handlers, bound to the controls.
    void loadFromHost();
    void finishClosing();
    void onMainWordChanged();
    void onSubWordChanged();
    void onApplyClicked();  // Set
    void onCancelClicked();
    void onExitClicked();
    void onMainWordOkClicked();
    void onSubWordOkClicked();
    void onSwapWordsClicked();
    void onKeysClicked();

    // The hotkey field of index 5 to 8.
    HotKeyField& hotKeyField(int index);

  protected:
    void buildControls() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void bindHandlers();

    OptionDialogHost& m_host;
    std::optional<OptionDialogControls> m_controls;
};

}  // namespace kavro
