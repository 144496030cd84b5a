#pragma once

#include <QObject>
#include <optional>

class QKeyEvent;

namespace kavro {

// Keeps the repeats of a key held down from the controls of a window, so that
// a held key runs its command once. Installed on the window and on each of
// its controls that can take the keyboard focus, since the focus moves from
// one to the next while the key is held.
//
// The X server repeats a held key as a release and a press at the same
// moment. The toolkit marks such a pair as a repeat only when the press has
// already arrived as it handles the release, and on a busy connection it has
// not always; the unmarked pair then reads as the key let go and pressed
// anew. So a press is taken as a repeat also when it comes at the very time
// of the last release of the same key, which no hand can do.
class HeldKeyFilter final : public QObject {
  public:
    using QObject::QObject;

    // Whether the press repeats a key held down.
    bool isRepeat(const QKeyEvent& press) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Release {
        quint32 key;
        quint64 time;
    };
    std::optional<Release> m_lastRelease;
};

}  // namespace kavro
