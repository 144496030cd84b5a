#include "clipboard/ov_clip_detector.h"

namespace kavro {

TOvClipDetector::~TOvClipDetector() {
    if (m_windowHandle != 0) {
        m_chain.ChangeClipboardChain(m_windowHandle, m_nextViewer);
        m_chain.DeallocateHWnd(m_windowHandle);
    }
}

void TOvClipDetector::SetOnClipChange(TNotifyEvent value) {
    if (!value) {
        if (m_windowHandle != 0) Leave();
        return;
    }
    if (m_windowHandle != 0) {
        m_onClipChange = std::move(value);
        return;
    }
    m_windowHandle = m_chain.AllocateHWnd([this](TMessage& message) { WndProc(message); });
    if (m_windowHandle == 0)
        throw EOutOfResources("TOvClipDetector.SetOnClipChange: Cannot Allocate HWnd");
    // Stored before joining, so that with IgnoreFirst off the notice of the
    // join itself reaches the new handler.
    m_onClipChange = std::move(value);
    m_joining = true;
    m_nextViewer = m_chain.SetClipboardViewer(m_windowHandle);
    m_joining = false;
}

void TOvClipDetector::Leave() {
    m_chain.ChangeClipboardChain(m_windowHandle, m_nextViewer);
    m_chain.DeallocateHWnd(m_windowHandle);
    m_windowHandle = 0;
    m_onClipChange = nullptr;
    // A later join starts from the head of its own time, not from a window
    // that followed this one long ago.
    m_nextViewer = 0;
}

void TOvClipDetector::DoClipChange() {
    if (m_onClipChange) m_onClipChange(*this);
}

void TOvClipDetector::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_DRAWCLIPBOARD:
            if (!(IgnoreFirst && m_joining)) DoClipChange();
            m_chain.SendMessage(m_nextViewer, WM_DRAWCLIPBOARD, 0, 0);
            return;
        case WM_CHANGECBCHAIN:
            if (message.WParam == m_nextViewer) {
                m_nextViewer = static_cast<HWND>(message.LParam);
                return;
            }
            message.Result =
                m_chain.SendMessage(m_nextViewer, WM_CHANGECBCHAIN, message.WParam, message.LParam);
            return;
        default:
            message.Result =
                m_chain.DefWindowProc(m_windowHandle, message.Msg, message.WParam, message.LParam);
    }
}

}  // namespace kavro
