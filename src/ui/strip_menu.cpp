#include "ui/strip_menu.h"

namespace kavro {

namespace {

QAction* AddEntry(QMenu& menu, const char* caption, bool checkable = false) {
    QAction* entry = menu.addAction(QString::fromLatin1(caption));
    entry->setCheckable(checkable);
    return entry;
}

}  // namespace

TStripMenu::TStripMenu(QWidget& window)
    : PopupMenu1(&window),
      Key1(AddEntry(PopupMenu1, "&Key", true)),
      Help1(AddEntry(PopupMenu1, "&Help")),
      N1(PopupMenu1.addSeparator()),
      sec1(AddEntry(PopupMenu1, "S&ec", true)),
      N2(PopupMenu1.addSeparator()),
      Start(AddEntry(PopupMenu1, "&Start")),
      Stop1(AddEntry(PopupMenu1, "Sto&p")),
      Clear1(AddEntry(PopupMenu1, "&Clear")),
      Restart1(AddEntry(PopupMenu1, "&Restart")),
      N3(PopupMenu1.addSeparator()),
      ClipHint1(AddEntry(PopupMenu1, "ClipHint", true)),
      N5(PopupMenu1.addSeparator()),
      Clipboad1(AddEntry(PopupMenu1, "Clipboard", true)),
      sub1(AddEntry(PopupMenu1, "Subword", true)),
      N4(PopupMenu1.addSeparator()),
      Setup1(AddEntry(PopupMenu1, "Option")) {}

void BindMenuEntry(QAction* entry, std::function<void()> handler) {
    QObject::connect(entry, &QAction::triggered, entry,
                     [entry, handler = std::move(handler)](bool checkedByToolkit) {
                         // The toolkit flips the mark before it reports the choice.
                         if (entry->isCheckable()) entry->setChecked(!checkedByToolkit);
                         handler();
                     });
}

}  // namespace kavro
