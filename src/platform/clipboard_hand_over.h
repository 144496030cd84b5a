#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavro {

// How the hand-over of the closing text ended.
enum class HandOver {
    NotOwner,        // the clipboard was not this program's: nothing to wait for
    SavedByManager,  // a CLIPBOARD_MANAGER has saved the text
    Fetched,         // another program has fetched the text
    Taken,           // another program has taken the clipboard
    TimedOut,        // none of these within the limit
};

// When the text on the clipboard has reached a program that keeps it after
// this one has ended, so that serving it may stop: the clipboard owner's rule,
// apart from X. One rule per text taken; the owner tells it who fetched the
// whole text and what the clipboard manager answered, and asks it at the end.
//
// Another program that has fetched the text need not keep it: a clipboard
// applet reads every new text only to show it, and a clipboard manager that
// looks at the clipboard on a timer instead of following it (parcellite, twice
// a second) comes later. So a fetch ends the hand-over only once the text has
// been served for kPollingManagerGrace since its take, which such a manager's
// next look falls within, and which is well inside the hand-over's limit. That
// holds for a clipboard manager's own fetch too, when it never answers the
// request to save (xfce4-clipman copies each new text and never does).
//
// A clipboard manager's answer that it saved the text counts only once that
// manager has fetched the text: Weston's bridge to XWayland answers at once
// and fetches nothing until a Wayland program pastes. A manager that has both
// fetched and answered has the text, and nothing more is waited for.
class HandOverRule {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds kPollingManagerGrace{600};

    // takenAt: when this program took the clipboard for the text.
    explicit HandOverRule(Clock::time_point takenAt) : m_takenAt(takenAt) {}

    // The X client (its resource base) of another program has fetched the
    // whole text.
    void onFetched(std::uint32_t client);
    // The clipboard manager, whose client this is, answered that it saved
    // the text.
    void onManagerSaved(std::uint32_t client) { m_savedBy = client; }

    // How the hand-over ends at now, or nothing while the text must still be
    // served.
    std::optional<HandOver> outcome(Clock::time_point now) const;
    // The time from which outcome() may give an end without being told
    // anything more; Clock::time_point::max() when only news can bring one.
    Clock::time_point nextChange() const;

  private:
    bool hasFetched(std::uint32_t client) const;

    Clock::time_point m_takenAt;
    std::vector<std::uint32_t> m_fetchedBy;
    std::optional<std::uint32_t> m_savedBy;
};

}  // namespace kavro
