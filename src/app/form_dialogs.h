#pragma once

#include <QPointer>

#include "app/error_report.h"
#include "app/form_hot_keys.h"
#include "clipboard/clipboard_words.h"
#include "clipboard/word_modes.h"
#include "settings/component_owner.h"
#include "ui/help_window.h"
#include "ui/option_dialog.h"

namespace kavro {

// The main window's two other windows, the Option dialog and the Help and
// About window. Each is made hidden at start, destroyed when the user closes
// it and made afresh on the next request; its reference is none in between.
class FormDialogs final : public OptionDialogHost {
  public:
    struct Parts {
        ClipboardWords& words;
        TComponentOwner& hotKeyHolders;
        FormHotKeys& hotKeys;
        WordModes& wordModes;
        ErrorReport& errors;
    };

    explicit FormDialogs(const Parts& parts) : m_parts(parts) {}
    ~FormDialogs() override;

    FormDialogs(const FormDialogs&) = delete;
    FormDialogs& operator=(const FormDialogs&) = delete;

    // At program start, once the main window is complete: the dialog copies
    // the words and hotkeys from it.
    void CreateHidden();

    void Help1Click();
    void Setup1Click();

    TForm2* OptionDialog() const { return Form2; }
    TForm3* HelpWindow() const { return Form3; }

    // What the Option dialog needs of the main window.
    ClipboardWords& Words() override { return m_parts.words; }
    TShortCut HotKeyOf(int index) const override;
    void SetHotKeyOf(int index, TShortCut word) override;
    void ReplaceHotKey(int index, TShortCut word) override;
    void MainWordOk() override { m_parts.wordModes.MainWordOk(); }
    void SubWordOk() override { m_parts.wordModes.SubWordOk(); }
    void RunHandler(const std::function<void()>& handler) override { m_parts.errors.Run(handler); }

  private:
    void CreateOptionDialog();
    void CreateHelpWindow();

    Parts m_parts;
    QPointer<TForm2> Form2;
    QPointer<TForm3> Form3;
};

}  // namespace kavro
