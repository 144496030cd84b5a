#include "app/clipboard_signalling.h"

#include <QAction>

namespace kavro {

ClipboardSignalling::ClipboardSignalling(const Services& services, const ClipboardWords& words,
                                         const TStripMenu& menu, const StripWidgets& strip,
                                         ErrorReport& errors)
    : m_clipboardMark(*menu.Clipboad1),
      m_subwordMark(*menu.sub1),
      m_clipHintMark(*menu.ClipHint1),
      m_wordSquare(*strip.Label4),
      m_matchBar(*strip.Label5),
      m_modes({words, m_clipboardMark, m_subwordMark, m_clipHintMark, m_wordSquare, m_matchBar,
               services.clipboard}),
      OvClipDetector1(services.viewerChain) {
    BindMenuEntry(menu.Clipboad1, errors.Guarded([this] { m_modes.Clipboad1Click(); }));
    BindMenuEntry(menu.sub1, errors.Guarded([this] { m_modes.sub1Click(); }));
    BindMenuEntry(menu.ClipHint1, errors.Guarded([this] { m_modes.ClipHint1Click(); }));
    strip.Label4->onClick = errors.Guarded([this] { m_modes.Label4Click(); });
    strip.Label4->onDoubleClick = errors.Guarded([this] { m_modes.Label4DblClick(); });
    strip.Label5->onDoubleClick = errors.Guarded([this] { m_modes.Label4DblClick(); });
    // Joins the chain now, as the window is built; the notice of the join
    // itself is ignored.
    OvClipDetector1.SetOnClipChange(
        [this](TOvClipDetector&) { m_modes.OvClipDetector1ClipChange(); });
}

}  // namespace kavro
