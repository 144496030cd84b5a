#include "clipboard/clipboard_change_detector.h"

#include "clipboard/clipboard_texts.h"

namespace kavro {

ClipboardChangeDetector::~ClipboardChangeDetector() {
    if (m_viewer != 0) leaveChain();
}

void ClipboardChangeDetector::setOnChange(ChangeHandler value) {
    if (!value) {
        if (m_viewer != 0) leaveChain();
        return;
    }
    if (m_viewer != 0) {
        m_onChange = std::move(value);
        return;
    }
    m_viewer = m_chain.createViewer([this](ViewerMessage& message) { handleMessage(message); });
    if (m_viewer == 0) throw OutOfResourcesError(kNoViewerWindowText);
    // Stored before joining, so that with ignoreJoinNotice off the notice of the
    // join itself reaches the new handler.
    m_onChange = std::move(value);
    m_joining = true;
    m_nextViewer = m_chain.joinChain(m_viewer);
    m_joining = false;
}

void ClipboardChangeDetector::leaveChain() {
    m_chain.leaveChain(m_viewer, m_nextViewer);
    m_chain.destroyViewer(m_viewer);
    m_viewer = 0;
    m_onChange = nullptr;
    // A later join starts from the head of its own time, not from a window
    // that followed this one long ago.
    m_nextViewer = 0;
}

void ClipboardChangeDetector::notifyChange() {
    if (m_onChange) m_onChange(*this);
}

void ClipboardChangeDetector::handleMessage(ViewerMessage& message) {
    switch (message.msg) {
        case kClipboardChangedMessage:
            if (!(ignoreJoinNotice && m_joining)) notifyChange();
            m_chain.sendToViewer(m_nextViewer, kClipboardChangedMessage, 0, 0);
            return;
        case kViewerLeftMessage:
            if (message.wParam == m_nextViewer) {
                m_nextViewer = static_cast<ViewerId>(message.lParam);
                return;
            }
            message.result = m_chain.sendToViewer(m_nextViewer, kViewerLeftMessage, message.wParam,
                                                  message.lParam);
            return;
        default:
            message.result =
                m_chain.handleByDefault(m_viewer, message.msg, message.wParam, message.lParam);
    }
}

}  // namespace kavro
