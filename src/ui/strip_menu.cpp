/*
 * Builds the strip's popup entry by entry, keeping a pointer to each action, and lets a handler be
 * tied to an entry so that choosing it runs the handler with the entry's mark unchanged.
 */
#include "ui/strip_menu.h"

#include "ui/ui_texts.h"

namespace kavro {

namespace {

// The menu owns the action, so the pointer returned is good only as long as the menu lives.
QAction* addEntry(QMenu& menu, const QString& caption, bool checkable = false) {
    QAction* entry = menu.addAction(caption);
    entry->setCheckable(checkable);
    return entry;
}

}  // namespace

// Members are initialised in the order the header declares them, whatever the order here. That
// order is therefore the menu's order too, and popup must stay declared first.
StripMenu::StripMenu(QWidget& window)
    : popup(&window),
      keyModeEntry(addEntry(popup, kKeyModeEntryCaption, true)),
      helpEntry(addEntry(popup, kHelpEntryCaption)),
      separatorAfterHelp(popup.addSeparator()),
      secModeEntry(addEntry(popup, kSecModeEntryCaption, true)),
      separatorAfterSecMode(popup.addSeparator()),
      startEntry(addEntry(popup, kStartEntryCaption)),
      stopEntry(addEntry(popup, kStopEntryCaption)),
      clearEntry(addEntry(popup, kClearEntryCaption)),
      restartEntry(addEntry(popup, kRestartEntryCaption)),
      separatorAfterRestart(popup.addSeparator()),
      clipHintEntry(addEntry(popup, kClipHintEntryCaption, true)),
      separatorAfterClipHint(popup.addSeparator()),
      clipboardEntry(addEntry(popup, kClipboardEntryCaption, true)),
      subwordEntry(addEntry(popup, kSubwordEntryCaption, true)),
      separatorAfterSubword(popup.addSeparator()),
      optionEntry(addEntry(popup, kOptionEntryCaption)),
      separatorAfterOption(popup.addSeparator()),
      lapEntry(addEntry(popup, kLapEntryCaption)),
      lapsEntry(addEntry(popup, kLapsEntryCaption)),
      copyTimeEntry(addEntry(popup, kCopyTimeEntryCaption)) {}

void bindMenuEntry(QAction* entry, std::function<void()> handler) {
    QObject::connect(entry, &QAction::triggered, entry,
                     [entry, handler = std::move(handler)](bool checkedByToolkit) {
                         // The toolkit flips the mark before it reports the choice.
                         if (entry->isCheckable()) entry->setChecked(!checkedByToolkit);
                         // Runs last, so it sees the mark as it was before the choice: a checked
                         // entry is unchecked by the toolkit, reported as false and checked again
                         // above.
                         handler();
                     });
}

}  // namespace kavro
