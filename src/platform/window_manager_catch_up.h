#pragma once

#include <cstdint>
#include <vector>

namespace kavro {

// When the clipboard owner takes the clipboard once more with the text it
// placed last, so that XWayland's window manager catches up with it; apart
// from X, in server milliseconds and X clients' resource bases.
//
// XWayland's window manager carries the clipboard between X and Wayland
// programs, and holds CLIPBOARD_MANAGER besides WM_Sn. Under sway (wlroots)
// it handles no clipboard events before an X window first has the focus, and
// then learns nothing of the take that came before: the word placed at start,
// before the strip is focused, reaches X programs only. Where the Wayland
// side holds a text, the window manager then brings that older text over with
// CurrentTime, which makes it look newer, without ever having asked for this
// program's (it asks at once for a take it has seen). So within kSettleTime of
// a text's placing, the text is taken again when the focus moves while such a
// window manager has not asked for the text since the take, and when the
// window manager holds the clipboard after this program lost it or failed to
// take it, unless it has asked for the text; at most kTakesAgain times per
// text. A Wayland program's copy after the window manager has seen the take,
// or any other program's at any time, wins as usual.
class WindowManagerCatchUp {
  public:
    static constexpr std::uint32_t kSettleTime = 1000;
    // Once as the focus moves, once more should the window manager then bring
    // an older text over.
    static constexpr int kTakesAgain = 2;

    // A new text is placed: its take was asked for at this server time.
    void onPlaced(std::uint32_t at);
    // The clipboard was taken for the text, at first or again; who asked
    // before asked for the take before.
    void onTaken() { m_askedBy.clear(); }
    // A client asked this program for the text.
    void onAsked(std::uint32_t client);

    // Whether this server time is soon enough after the placing for a take
    // again. Unsigned, so that a time before the placing (or a server clock
    // that wrapped) reads as long after it.
    bool isSettling(std::uint32_t at) const { return at - m_placedAt < kSettleTime; }
    // Whether to take the clipboard again for the window manager whose
    // client this is, which has moved the focus, or holds the clipboard, at
    // this server time; a yes counts as one of the text's takes again.
    bool takeAgainFor(std::uint32_t windowManager, std::uint32_t at);

  private:
    bool hasAsked(std::uint32_t client) const;

    std::uint32_t m_placedAt{};
    int m_takesAgainLeft{};
    std::vector<std::uint32_t> m_askedBy;
};

}  // namespace kavro
