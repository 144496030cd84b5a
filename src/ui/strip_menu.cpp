/*
 * Builds the popup with its sixteen entries, then gives each entry the functions that measure and
 * draw it. Choices travel separately: bindMenuEntry connects an entry to a handler and undoes the
 * toolkit's own change of the check mark first.
 */
#include "ui/strip_menu.h"

#include "ui/strip_menu_entries.h"
#include "ui/ui_texts.h"

namespace kavro {

namespace {

// The menu owns the action it returns. The caption stays in the action, where the drawing
// functions read it back.
QAction* addEntry(QMenu& menu, const QString& caption, bool checkable = false) {
    QAction* entry = menu.addAction(caption);
    entry->setCheckable(checkable);
    return entry;
}

}  // namespace

// Each call appends to the popup, so the order of creation is the order on screen. That order
// follows the member declarations in the class, not this list, and popup must stay declared first.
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
      optionEntry(addEntry(popup, kOptionEntryCaption)) {
    // Handlers are looked up by the action's address. An entry without a pair here would fall back
    // to the desktop style's size and look.
    const auto bind = [this](QAction* entry, EntryMeasureHandler measure, EntryDrawHandler draw) {
        popup.setEntryHandlers(*entry, std::move(measure), std::move(draw));
    };
    bind(keyModeEntry, measureKeyModeEntry, drawKeyModeEntry);
    bind(helpEntry, measureHelpEntry, drawHelpEntry);
    bind(separatorAfterHelp, measureSeparatorAfterHelp, drawSeparatorAfterHelp);
    bind(secModeEntry, measureSecModeEntry, drawSecModeEntry);
    bind(separatorAfterSecMode, measureSeparatorAfterSecMode, drawSeparatorAfterSecMode);
    bind(startEntry, measureStartEntry, drawStartEntry);
    bind(stopEntry, measureStopEntry, drawStopEntry);
    bind(clearEntry, measureClearEntry, drawClearEntry);
    bind(restartEntry, measureRestartEntry, drawRestartEntry);
    bind(separatorAfterRestart, measureSeparatorAfterRestart, drawSeparatorAfterRestart);
    bind(clipHintEntry, measureClipHintEntry, drawClipHintEntry);
    bind(separatorAfterClipHint, measureSeparatorAfterClipHint, drawSeparatorAfterClipHint);
    bind(clipboardEntry, measureClipboardEntry, drawClipboardEntry);
    bind(subwordEntry, measureSubwordEntry, drawSubwordEntry);
    bind(separatorAfterSubword, measureSeparatorAfterSubword, drawSeparatorAfterSubword);
    bind(optionEntry, measureOptionEntry, drawOptionEntry);
}

void bindMenuEntry(QAction* entry, std::function<void()> handler) {
    // The entry is also the connection's context, so the connection ends with it and the captured
    // pointer can't dangle.
    QObject::connect(entry, &QAction::triggered, entry,
                     [entry, handler = std::move(handler)](bool checkedByToolkit) {
                         // The toolkit flips the mark before it reports the choice.
                         if (entry->isCheckable()) entry->setChecked(!checkedByToolkit);
                         // The handler sees the mark from before the click: an unchecked entry
                         // reports true, is set back to false, and only then does this run.
                         // Setting the mark doesn't emit triggered, so there is no second call.
                         handler();
                     });
}

}  // namespace kavro
