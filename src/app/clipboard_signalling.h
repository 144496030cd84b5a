#pragma once

#include "app/error_report.h"
#include "app/word_mode_parts.h"
#include "clipboard/clipboard_words.h"
#include "clipboard/word_modes.h"
#include "ui/strip_menu.h"
#include "ui/strip_widgets.h"

namespace kavro {

class Clipboard;

// The main window's clipboard words: the word modes on the menu's check marks
// and the two indicator squares, and the bindings of the menu entries and
// squares to the modes' handlers.
class ClipboardSignalling final {
  public:
    ClipboardSignalling(Clipboard& clipboard, const ClipboardWords& words, const StripMenu& menu,
                        const StripWidgets& strip, ErrorReport& errors);

    WordModes& modes() { return m_modes; }

  private:
    ActionCheckMark m_clipboardMark;
    ActionCheckMark m_subwordMark;
    ActionCheckMark m_clipHintMark;
    LabelIndicator m_wordSquare;
    LabelIndicator m_clipHintBar;
    WordModes m_modes;
};

}  // namespace kavro
