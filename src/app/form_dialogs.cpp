#include "app/form_dialogs.h"

#include "settings/main_form_hot_keys.h"

namespace kavro {

FormDialogs::~FormDialogs() {
    // The windows have no parent; one still open ends with the program.
    delete Form2.data();
    delete Form3.data();
}

void FormDialogs::CreateHidden() {
    CreateOptionDialog();
    CreateHelpWindow();
}

// Each reference is cleared as soon as its window closes, so that a request
// between the close and the deferred deletion makes a new window instead of
// showing the closing one.
void FormDialogs::CreateOptionDialog() {
    Form2 = new TForm2(*this);
    Form2->OnClosed = [this] { Form2.clear(); };
}

void FormDialogs::CreateHelpWindow() {
    Form3 = new TForm3;
    Form3->OnClosed = [this] { Form3.clear(); };
}

void FormDialogs::Help1Click() {
    if (!Form3) CreateHelpWindow();
    Form3->ShowInFront();
}

void FormDialogs::Setup1Click() {
    if (!Form2) CreateOptionDialog();
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

TShortCut FormDialogs::HotKeyOf(int index) const {
    return MainFormHotKeyHolder(m_parts.hotKeyHolders, index).HotKey();
}

void FormDialogs::SetHotKeyOf(int index, TShortCut word) {
    MainFormHotKeyHolder(m_parts.hotKeyHolders, index).SetHotKey(word);
}

void FormDialogs::ReplaceHotKey(int index, TShortCut word) {
    m_parts.hotKeys.ReplaceHotKey(index, word);
}

}  // namespace kavro
