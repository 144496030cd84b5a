#include "clipboard/word_modes.h"

#include <optional>

#include "platform/clipboard.h"
#include "platform/utf8_prefix.h"

namespace kavro {

void WordModes::PlaceMainWord() {
    m_parts.clipboard.SetText(m_parts.words.MainWord);
    m_parts.Label4.SetColor(kMainWordColor);
}

void WordModes::PlaceSubWord() {
    m_parts.clipboard.SetText(m_parts.words.SubWord);
    m_parts.Label4.SetColor(kSubWordColor);
}

void WordModes::Clipboad1Click() {
    if (!m_parts.Clipboad1.Checked()) {  // WordOff, SubKept
        m_parts.Clipboad1.SetChecked(true);
        PlaceMainWord();
        if (m_parts.sub1.Checked()) m_parts.sub1.SetChecked(false);
    } else if (!m_parts.sub1.Checked()) {  // MainPlaced
        m_parts.Clipboad1.SetChecked(false);
        m_parts.clipboard.SetText(" ");
        m_parts.Label4.SetColor(kNoWordColor);
    } else {  // SubPlaced: the sub word stays where it is
        m_parts.Clipboad1.SetChecked(false);
        m_parts.Label4.SetColor(kSubWordColor);
    }
}

void WordModes::sub1Click() {
    if (!m_parts.Clipboad1.Checked()) {  // WordOff, SubKept
        Clipboad1Click();
    } else if (!m_parts.sub1.Checked()) {  // MainPlaced
        m_parts.sub1.SetChecked(true);
        PlaceSubWord();
    } else {  // SubPlaced
        m_parts.sub1.SetChecked(false);
        PlaceMainWord();
    }
}

void WordModes::ClipHint1Click() { m_parts.ClipHint1.SetChecked(!m_parts.ClipHint1.Checked()); }

void WordModes::MainWordOk() {
    if (!m_parts.Clipboad1.Checked()) m_parts.Clipboad1.SetChecked(true);
    PlaceMainWord();
    m_parts.sub1.SetChecked(false);
}

void WordModes::SubWordOk() {
    if (!m_parts.sub1.Checked()) m_parts.sub1.SetChecked(true);
    PlaceSubWord();
}

void WordModes::OvClipDetector1ClipChange() {
    if (!m_parts.ClipHint1.Checked()) {
        m_parts.Label4.SetHint("Main/SubWord");
        m_parts.Label5.SetColor(kNoWordColor);
    } else if (const std::optional<std::string> text = m_parts.clipboard.Text()) {
        const std::string shown = Utf8Prefix(*text, kClipTextLimit);
        m_parts.Label4.SetHint(shown);
        const bool holdsAWord = shown == m_parts.words.SubWord || shown == m_parts.words.MainWord;
        m_parts.Label5.SetColor(holdsAWord ? kNoWordColor : kOtherTextColor);
    } else {
        m_parts.Label4.SetHint("different");
        m_parts.Label5.SetColor(kNoTextColor);
    }
    if (!m_parts.Clipboad1.Checked() && !m_parts.ClipHint1.Checked()) {
        m_parts.Label4.SetHint("Not Clip Check");
        m_parts.Label5.SetColor(kNoWordColor);
    }
}

void WordModes::StartUp() {
    if (m_parts.Clipboad1.Checked()) PlaceMainWord();
}

void WordModes::Close() { m_parts.clipboard.SetText(" "); }

}  // namespace kavro
