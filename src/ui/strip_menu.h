#pragma once

#include <functional>

#include "ui/owner_draw_menu.h"

class QAction;

namespace kavro {

// The strip's popup menu, top to bottom. The five checkable entries hold the
// window's modes in their check marks. Every entry measures and draws itself
// (see strip_menu_items.h).
class TStripMenu final {
  public:
    explicit TStripMenu(QWidget& window);

    TOwnerDrawMenu PopupMenu1;
    QAction* const Key1;
    QAction* const Help1;
    QAction* const N1;
    QAction* const sec1;
    QAction* const N2;
    QAction* const Start;
    QAction* const Stop1;
    QAction* const Clear1;
    QAction* const Restart1;
    QAction* const N3;
    QAction* const ClipHint1;
    QAction* const N5;
    QAction* const Clipboad1;
    QAction* const sub1;
    QAction* const N4;
    QAction* const Setup1;
};

// Runs the handler when the entry is chosen. A checkable entry's mark is left
// as it was for the handler to decide on: the modes change their own marks.
void BindMenuEntry(QAction* entry, std::function<void()> handler);

}  // namespace kavro
