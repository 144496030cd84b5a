#pragma once

#include <functional>

#include "ui/owner_drawn_menu.h"

class QAction;

namespace kavro {

// The strip's popup menu, top to bottom. The five checkable entries hold the
// window's modes in their check marks; each entry is drawn by its kind (see
// menu_entry_painter.h).
class StripMenu final {
  public:
    explicit StripMenu(QWidget& window);

    OwnerDrawnMenu popup;
    QAction* const keyModeEntry;
    QAction* const helpEntry;
    QAction* const separatorAfterHelp;
    QAction* const secModeEntry;
    QAction* const separatorAfterSecMode;
    QAction* const startEntry;
    QAction* const stopEntry;
    QAction* const clearEntry;
    QAction* const restartEntry;
    QAction* const separatorAfterRestart;
    QAction* const clipHintEntry;
    QAction* const separatorAfterClipHint;
    QAction* const clipboardEntry;
    QAction* const subwordEntry;
    QAction* const separatorAfterSubword;
    QAction* const optionEntry;
    // The laps and the time copied, a group of their own below the entries
    // the menu has always had, so that none of those moves.
    QAction* const separatorAfterOption;
    QAction* const lapEntry;
    QAction* const lapsEntry;
    QAction* const copyTimeEntry;
};

// Runs the handler when the entry is chosen. A checkable entry's mark is left
// as it was for the handler to decide on: the modes change their own marks.
void bindMenuEntry(QAction* entry, std::function<void()> handler);

}  // namespace kavro
