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
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
};

// One of the two indicator squares, and the hint of the larger one.
class Indicator {
  public:
    virtual ~Indicator() = default;
    virtual void SetColor(std::uint32_t bgr) = 0;
    virtual void SetHint(const std::string& hint) = 0;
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
        CheckMark& Clipboad1;
        CheckMark& sub1;
        CheckMark& ClipHint1;
        Indicator& Label4;  // which word was placed; its hint shows the clipboard
        Indicator& Label5;  // whether the clipboard holds one of the words
        Clipboard& clipboard;
    };

    explicit WordModes(const Parts& parts) : m_parts(parts) {}

    void Clipboad1Click();
    void sub1Click();
    void ClipHint1Click();
    void Label4Click() { sub1Click(); }
    void Label4DblClick() { Clipboad1Click(); }
    // The two Ok buttons of the Option dialog.
    void MainWordOk();
    void SubWordOk();

    // Runs on every change of the clipboard, the program's own included.
    void OvClipDetector1ClipChange();

    // At start, Clipboard mode places the main word.
    void StartUp();
    // At the end the clipboard keeps a single space, whatever the modes.
    void Close();

  private:
    void PlaceMainWord();
    void PlaceSubWord();

    Parts m_parts;
};

}  // namespace kavro
