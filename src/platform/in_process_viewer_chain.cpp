#include "platform/in_process_viewer_chain.h"

namespace kavro {

HWND InProcessViewerChain::AllocateHWnd(WindowProc proc) {
    const HWND window = ++m_lastWindow;
    m_windows.emplace(window, std::move(proc));
    return window;
}

void InProcessViewerChain::DeallocateHWnd(HWND window) { m_windows.erase(window); }

HWND InProcessViewerChain::SetClipboardViewer(HWND window) {
    const HWND previous = m_head;
    m_head = window;
    SendMessage(window, WM_DRAWCLIPBOARD, 0, 0);
    return previous;
}

bool InProcessViewerChain::ChangeClipboardChain(HWND leaving, HWND next) {
    if (leaving == 0) return false;
    if (leaving == m_head) m_head = next;
    SendMessage(m_head, WM_CHANGECBCHAIN, leaving, static_cast<std::intptr_t>(next));
    return true;
}

std::intptr_t InProcessViewerChain::SendMessage(HWND window, std::uint32_t msg,
                                                std::uintptr_t wParam, std::intptr_t lParam) {
    const auto found = m_windows.find(window);
    if (found == m_windows.end()) return 0;
    // A copy: the window may leave the chain while it handles the message.
    const WindowProc proc = found->second;
    TMessage message{msg, wParam, lParam, 0};
    proc(message);
    return message.Result;
}

std::intptr_t InProcessViewerChain::DefWindowProc(HWND, std::uint32_t, std::uintptr_t,
                                                  std::intptr_t) {
    return 0;
}

void InProcessViewerChain::ClipboardChanged() { SendMessage(m_head, WM_DRAWCLIPBOARD, 0, 0); }

}  // namespace kavro
