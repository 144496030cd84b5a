/*
 * Joins the word modes to the strip: menu entries and squares are wrapped as marks and indicators
 * for m_modes, and their clicks come back to its handlers through the error report.
 */
#include "app/clipboard_signalling.h"

#include <QAction>

namespace kavro {

// Members are built in declaration order, so m_modes stands last in the class: its initializer
// names the five before it.
ClipboardSignalling::ClipboardSignalling(Clipboard& clipboard, const ClipboardWords& words,
                                         const StripMenu& menu, const StripWidgets& strip,
                                         ErrorReport& errors)
    : m_clipboardMark(*menu.clipboardEntry),
      m_subwordMark(*menu.subwordEntry),
      m_clipHintMark(*menu.clipHintEntry),
      m_wordSquare(*strip.wordSquare, wordSquareName),
      m_clipHintBar(*strip.clipHintBar, clipHintBarName),
      m_modes({words, m_clipboardMark, m_subwordMark, m_clipHintMark, m_wordSquare, m_clipHintBar,
               clipboard}) {
    // The handlers capture this, so the object must outlive every click that can still reach them.
    bindMenuEntry(menu.clipboardEntry, errors.guarded([this] { m_modes.toggleClipboardMode(); }));
    bindMenuEntry(menu.subwordEntry, errors.guarded([this] { m_modes.toggleSubwordMode(); }));
    bindMenuEntry(menu.clipHintEntry, errors.guarded([this] { m_modes.toggleClipHintMode(); }));
    strip.wordSquare->onClick = errors.guarded([this] { m_modes.onWordSquareClicked(); });
    strip.wordSquare->onDoubleClick =
        errors.guarded([this] { m_modes.onIndicatorDoubleClicked(); });
    strip.clipHintBar->onDoubleClick =
        errors.guarded([this] { m_modes.onIndicatorDoubleClicked(); });
    // The window follows the clipboard from its build on; the changes
    // themselves come through the main window's onClipboardChanged.
    m_modes.onJoined();
}

}  // namespace kavro
