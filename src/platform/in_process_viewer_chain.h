#pragma once

#include <map>

#include "platform/clipboard_viewer_chain.h"

namespace kavro {

// The viewer chain kept inside this process. The desktop's clipboard has no
// such chain, so the platform feeds it: ClipboardChanged sends the head one
// WM_DRAWCLIPBOARD for every change of the clipboard's content.
class InProcessViewerChain final : public ClipboardViewerChain {
  public:
    HWND AllocateHWnd(WindowProc proc) override;
    void DeallocateHWnd(HWND window) override;
    HWND SetClipboardViewer(HWND window) override;
    bool ChangeClipboardChain(HWND leaving, HWND next) override;
    std::intptr_t SendMessage(HWND window, std::uint32_t msg, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
    std::intptr_t DefWindowProc(HWND window, std::uint32_t msg, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

    void ClipboardChanged();
    HWND Head() const { return m_head; }

  private:
    std::map<HWND, WindowProc> m_windows;
    HWND m_lastWindow{0};
    HWND m_head{0};
};

}  // namespace kavro
