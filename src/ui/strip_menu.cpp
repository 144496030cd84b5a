#include "ui/strip_menu.h"

#include "ui/strip_menu_items.h"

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
      Setup1(AddEntry(PopupMenu1, "Option")) {
    const auto bind = [this](QAction* entry, TMenuMeasureItemEvent measure,
                             TMenuDrawItemEvent draw) {
        PopupMenu1.SetItemHandlers(*entry, std::move(measure), std::move(draw));
    };
    bind(Key1, Key1MeasureItem, Key1DrawItem);
    bind(Help1, Help1MeasureItem, Help1DrawItem);
    bind(N1, N1MeasureItem, N1DrawItem);
    bind(sec1, sec1MeasureItem, sec1DrawItem);
    bind(N2, N2MeasureItem, N2DrawItem);
    bind(Start, StartMeasureItem, StartDrawItem);
    bind(Stop1, Stop1MeasureItem, Stop1DrawItem);
    bind(Clear1, Clear1MeasureItem, Clear1DrawItem);
    bind(Restart1, Restart1MeasureItem, Restart1DrawItem);
    bind(N3, N3MeasureItem, N3DrawItem);
    bind(ClipHint1, ClipHint1MeasureItem, ClipHint1DrawItem);
    bind(N5, N5MeasureItem, N5DrawItem);
    bind(Clipboad1, Clipboad1MeasureItem, Clipboad1DrawItem);
    bind(sub1, sub1MeasureItem, sub1DrawItem);
    bind(N4, N4MeasureItem, N4DrawItem);
    bind(Setup1, Setup1MeasureItem, Setup1DrawItem);
}

void BindMenuEntry(QAction* entry, std::function<void()> handler) {
    QObject::connect(entry, &QAction::triggered, entry,
                     [entry, handler = std::move(handler)](bool checkedByToolkit) {
                         // The toolkit flips the mark before it reports the choice.
                         if (entry->isCheckable()) entry->setChecked(!checkedByToolkit);
                         handler();
                     });
}

}  // namespace kavro
