#pragma once

#include <map>

#include "platform/clipboard_viewer_chain.h"

namespace kavro {

// The viewer chain kept inside this process. The desktop's clipboard has no
// such chain, so the platform feeds it: notifyClipboardChanged sends the head
// one kClipboardChangedMessage for every change of the clipboard's content.
class InProcessViewerChain final : public ClipboardViewerChain {
  public:
    ViewerId createViewer(MessageHandler handler) override;
    void destroyViewer(ViewerId window) override;
    ViewerId joinChain(ViewerId window) override;
    bool leaveChain(ViewerId leaving, ViewerId next) override;
    std::intptr_t sendToViewer(ViewerId window, std::uint32_t msg, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    std::intptr_t handleByDefault(ViewerId window, std::uint32_t msg, std::uintptr_t wParam,
                                  std::intptr_t lParam) override;

    void notifyClipboardChanged();
    ViewerId head() const { return m_head; }

  private:
    std::map<ViewerId, MessageHandler> m_viewers;
    ViewerId m_lastViewer{0};
    ViewerId m_head{0};
};

}  // namespace kavro
