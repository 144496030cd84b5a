#pragma once

#include <cstdint>
#include <string>

#include "clipboard/clipboard_words.h"

namespace kavro {

class Clipboard;

// A check mark of the main window's menu; the modes are these marks and
// nothing else.
class CheckMark {
  public:
    virtual ~CheckMark() = default;
    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
};

// One of the two indicator squares, and the hint of the larger one.
class Indicator {
  public:
    virtual ~Indicator() = default;
    virtual void setColor(std::uint32_t bgr) = 0;
    virtual void setHint(const std::string& hint) = 0;
};

// Colours of the indicators, 0x00BBGGRR.
inline constexpr std::uint32_t kNoWordColor = 0x000000;
inline constexpr std::uint32_t kMainWordColor = 0x746A65;
inline constexpr std::uint32_t kSubWordColor = 0x52875C;
inline constexpr std::uint32_t kOtherTextColor = 0x96A0BE;
inline constexpr std::uint32_t kNoTextColor = 0xA6AA7D;

// The most of the clipboard's text that is shown and compared with the words.
inline constexpr std::size_t kClipTextLimit = 100;

// Clipboard mode places the main word on the clipboard, Subword mode the sub
// word instead; ClipHint mode makes the indicators tell, after every change,
// whether the clipboard still holds one of the words.
//
//   state       Clipboard  Subword  clipboard holds  word square
//   WordOff     off        off      " " or others'   black
//   MainPlaced  on         off      main word        main-word colour
//   SubPlaced   on         on       sub word         sub-word colour
//   SubKept     off        on       sub word         sub-word colour
class WordModes final {
  public:
    struct Parts {
        const ClipboardWords& words;
        CheckMark& clipboardMark;
        CheckMark& subwordMark;
        CheckMark& clipHintMark;
        Indicator& wordSquare;   // which word was placed; its hint shows the clipboard
        Indicator& clipHintBar;  // whether the clipboard holds one of the words
        Clipboard& clipboard;
    };

    explicit WordModes(const Parts& parts) : m_parts(parts) {}

    void toggleClipboardMode();
    void toggleSubwordMode();
    void toggleClipHintMode();
    void onWordSquareClicked() { toggleSubwordMode(); }
    void onIndicatorDoubleClicked() { toggleClipboardMode(); }
    // The two Ok buttons of the Option dialog.
    void acceptMainWord();
    void acceptSubWord();

    // Runs on every change of the clipboard, the program's own included.
    void onClipboardChanged();
    // Runs once, as the window starts following the clipboard. Joining counts
    // as a notice although nothing changed; while ignoreJoinNotice is set, as
    // it always is in this program, it is ignored, so the indicators keep
    // their first look until the clipboard first changes.
    void onJoined();
    void setIgnoreJoinNotice(bool ignore) { m_ignoreJoinNotice = ignore; }

    // At start, Clipboard mode places the main word.
    void placeWordAtStart();
    // At the end the clipboard keeps a single space, whatever the modes.
    void blankClipboard();

  private:
    void placeMainWord();
    void placeSubWord();

    Parts m_parts;
    bool m_ignoreJoinNotice{true};
};

}  // namespace kavro
