/*
 * Keeps viewers in a map from id to handler and delivers messages by direct calls. Only the head
 * is recorded here; the links between viewers are theirs to keep.
 */
#include "platform/in_process_viewer_chain.h"

namespace kavro {

ViewerId InProcessViewerChain::createViewer(MessageHandler handler) {
    // Incremented before use, so the first id is 1 and 0 stays free to mean none.
    const ViewerId window = ++m_lastViewer;
    m_viewers.emplace(window, std::move(handler));
    return window;
}

// Does not touch m_head, so a viewer has to leave the chain before it is destroyed.
void InProcessViewerChain::destroyViewer(ViewerId window) { m_viewers.erase(window); }

ViewerId InProcessViewerChain::joinChain(ViewerId window) {
    const ViewerId previous = m_head;
    m_head = window;
    sendToViewer(window, kClipboardChangedMessage, 0, 0);
    return previous;
}

bool InProcessViewerChain::leaveChain(ViewerId leaving, ViewerId next) {
    if (leaving == 0) return false;
    // If head 3 leaves with next 2, the head becomes 2 and viewer 2 gets the message; otherwise
    // the unchanged head gets it.
    if (leaving == m_head) m_head = next;
    sendToViewer(m_head, kViewerLeftMessage, leaving, static_cast<std::intptr_t>(next));
    return true;
}

std::intptr_t InProcessViewerChain::sendToViewer(ViewerId window, std::uint32_t msg,
                                                 std::uintptr_t wParam, std::intptr_t lParam) {
    const auto found = m_viewers.find(window);
    if (found == m_viewers.end()) return 0;
    // A copy: the window may leave the chain while it handles the message.
    const MessageHandler handler = found->second;
    ViewerMessage message{msg, wParam, lParam, 0};
    handler(message);
    return message.result;
}

std::intptr_t InProcessViewerChain::handleByDefault(ViewerId, std::uint32_t, std::uintptr_t,
                                                    std::intptr_t) {
    return 0;
}

void InProcessViewerChain::notifyClipboardChanged() {
    sendToViewer(m_head, kClipboardChangedMessage, 0, 0);
}

}  // namespace kavro
