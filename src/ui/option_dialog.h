#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "clipboard/clipboard_words.h"
#include "settings/hot_key.h"

class QGroupBox;
class QLineEdit;

namespace kavro {

class THotKeyField;
class TShineSpeedButton;
class TStripLabel;

// What the Option dialog needs of the main window, and all it may touch
// there. The main window implements it and outlives every dialog.
class OptionDialogHost {
  public:
    virtual ~OptionDialogHost() = default;

    // MainWord and SubWord. The dialog's edit fields write them on every
    // change, without Ok; nothing else follows from that.
    virtual ClipboardWords& Words() = 0;
    // The main window's hotkey holders HotKey5 to HotKey8, by their hotkey
    // index 5 to 8.
    virtual TShortCut HotKeyOf(int index) const = 0;
    virtual void SetHotKeyOf(int index, TShortCut word) = 0;
    // ReplaceHotKey of the hotkey service. A combination that cannot be
    // registered is left unregistered and nothing is shown.
    virtual void ReplaceHotKey(int index, TShortCut word) = 0;
    // The word modes' operations for the two Ok buttons: place the main word
    // (and end Subword mode), or place the sub word.
    virtual void MainWordOk() = 0;
    virtual void SubWordOk() = 0;
    // Runs one handler of the dialog through the application's error report,
    // so that a failure (a clipboard that cannot be opened) ends the handler
    // and not the program.
    virtual void RunHandler(const std::function<void()>& handler) = 0;
};

// The Option dialog: the four configurable hotkeys (5 to 8: start, stop,
// restart, clear) and the two clipboard words.
//
// It is modeless and a window of its own. Its hotkey fields are copies that
// reach the main window only through Set; its word fields write the words at
// once. Closing it, by Exit or by the close box, destroys it: hotkey edits not
// set are lost.
//
// How the main window holds it: a program-wide reference `Form2`, a
// QPointer<TForm2>, which is none while no dialog exists and becomes none by
// itself when a closed dialog is destroyed (on the return to the event loop).
//   - At start, right after its own create sequence: Form2 = new TForm2(host),
//     left hidden. Its FormCreate copies the words and hotkeys just loaded.
//   - Setup1Click: if Form2 is none, Form2 = new TForm2(host); then show it,
//     raise it and activate it, so that an open dialog comes forward.
//   - When the main window is destroyed it deletes a dialog that still
//     exists; the dialog alone does not keep the program running.
class TForm2 final : public QWidget {
  public:
    // Created hidden, without a parent, with FormCreate already run.
    explicit TForm2(OptionDialogHost& host);

    // Runs in FormClose, once the dialog has accepted closing, before its
    // deferred deletion.
    std::function<void()> OnClosed;

    // Handlers, bound to the controls.
    void FormCreate();
    void FormClose();
    void Edit1Change();
    void Edit2Change();
    void ShineSpeedButton1Click();  // Set
    void ShineSpeedButton2Click();  // Cancel
    void ShineSpeedButton3Click();  // Exit
    void ShineSpeedButton4Click();  // Ok of the main word
    void ShineSpeedButton5Click();  // Ok of the sub word
    void ShineSpeedButton6Click();  // change

    // The hotkey field of index 5 to 8.
    THotKeyField& HotKeyField(int index) const;
    std::array<THotKeyField*, 4> HotKeyFields() const {
        return {HotKey5, HotKey6, HotKey7, HotKey8};
    }

    // In focus order, then as drawn.
    QLineEdit* const Edit1;  // MainWord
    QLineEdit* const Edit2;  // SubWord
    QGroupBox* const GroupBox1;
    THotKeyField* const HotKey5;  // start
    THotKeyField* const HotKey6;  // stop
    THotKeyField* const HotKey7;  // restart
    THotKeyField* const HotKey8;  // clear
    TStripLabel* const Label2;
    TStripLabel* const Label3;
    TStripLabel* const Label4;
    TStripLabel* const Label5;
    TShineSpeedButton* const ShineSpeedButton2;
    TShineSpeedButton* const ShineSpeedButton1;
    TStripLabel* const Label1;
    TStripLabel* const Label8;  // the main-word colour
    TShineSpeedButton* const ShineSpeedButton4;
    TShineSpeedButton* const ShineSpeedButton6;
    TStripLabel* const Label6;
    TStripLabel* const Label7;  // the sub-word colour
    TShineSpeedButton* const ShineSpeedButton5;
    TShineSpeedButton* const ShineSpeedButton3;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BindHandlers();

    OptionDialogHost& m_host;
    bool m_placed{false};
};

}  // namespace kavro
