#include "clipboard/word_modes.h"

#include <optional>

#include "clipboard/clipboard_texts.h"
#include "platform/clipboard.h"
#include "platform/utf8_prefix.h"

namespace kavro {

void WordModes::placeMainWord() {
    m_parts.clipboard.setText(m_parts.words.mainWord);
    m_parts.wordSquare.setColor(kMainWordColor);
}

void WordModes::placeSubWord() {
    m_parts.clipboard.setText(m_parts.words.subWord);
    m_parts.wordSquare.setColor(kSubWordColor);
}

// The Subword mark picks the way out: MainPlaced blanks the clipboard, while SubPlaced drops only
// the Clipboard mark and becomes SubKept. Switching on starts with the main word, so a Subword
// mark left over from SubKept is cleared.
void WordModes::toggleClipboardMode() {
    if (!m_parts.clipboardMark.isChecked()) {  // WordOff, SubKept
        m_parts.clipboardMark.setChecked(true);
        placeMainWord();
        if (m_parts.subwordMark.isChecked()) m_parts.subwordMark.setChecked(false);
    } else if (!m_parts.subwordMark.isChecked()) {  // MainPlaced
        m_parts.clipboardMark.setChecked(false);
        m_parts.clipboard.setText(kBlankClipboardText);
        m_parts.wordSquare.setColor(kNoWordColor);
    } else {  // SubPlaced: the sub word stays where it is
        m_parts.clipboardMark.setChecked(false);
        m_parts.wordSquare.setColor(kSubWordColor);
    }
}

void WordModes::toggleSubwordMode() {
    if (!m_parts.clipboardMark.isChecked()) {  // WordOff, SubKept
        // This ends in MainPlaced, so from WordOff it takes a second call to reach the sub word.
        toggleClipboardMode();
    } else if (!m_parts.subwordMark.isChecked()) {  // MainPlaced
        m_parts.subwordMark.setChecked(true);
        placeSubWord();
    } else {  // SubPlaced
        m_parts.subwordMark.setChecked(false);
        placeMainWord();
    }
}

void WordModes::toggleClipHintMode() {
    m_parts.clipHintMark.setChecked(!m_parts.clipHintMark.isChecked());
}

void WordModes::acceptMainWord() {
    if (!m_parts.clipboardMark.isChecked()) m_parts.clipboardMark.setChecked(true);
    placeMainWord();
    m_parts.subwordMark.setChecked(false);
}

// The Clipboard mark is left alone, so accepting in WordOff gives SubKept, not SubPlaced.
void WordModes::acceptSubWord() {
    if (!m_parts.subwordMark.isChecked()) m_parts.subwordMark.setChecked(true);
    placeSubWord();
}

void WordModes::onClipboardChanged() {
    if (!m_parts.clipHintMark.isChecked()) {
        m_parts.wordSquare.setHint(kClipHintOffHint);
        m_parts.clipHintBar.setColor(kNoWordColor);
    } else if (const std::optional<std::string> text = m_parts.clipboard.text()) {
        const std::string shown = utf8Prefix(*text, kClipTextLimit);
        m_parts.wordSquare.setHint(shown);
        const bool holdsAWord = shown == m_parts.words.subWord || shown == m_parts.words.mainWord;
        m_parts.clipHintBar.setColor(holdsAWord ? kNoWordColor : kOtherTextColor);
    } else {
        m_parts.wordSquare.setHint(kNoTextHint);
        m_parts.clipHintBar.setColor(kNoTextColor);
    }
    // Comes last because, with both modes off, its hint replaces the one set in the first branch
    // above.
    if (!m_parts.clipboardMark.isChecked() && !m_parts.clipHintMark.isChecked()) {
        m_parts.wordSquare.setHint(kNoClipCheckHint);
        m_parts.clipHintBar.setColor(kNoWordColor);
    }
}

void WordModes::onJoined() {
    if (!m_ignoreJoinNotice) onClipboardChanged();
}

void WordModes::placeWordAtStart() {
    if (m_parts.clipboardMark.isChecked()) placeMainWord();
}

void WordModes::blankClipboard() { m_parts.clipboard.setText(kBlankClipboardText); }

}  // namespace kavro
