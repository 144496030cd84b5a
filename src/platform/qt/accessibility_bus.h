#pragma once

#include <QAccessible>

namespace kavro {

// Has the toolkit join the desktop's accessibility bus whenever there is one,
// so that a screen reader started after the program finds it too.
//
// The toolkit (Qt 6.4) reads whether accessibility is on (IsEnabled and
// ScreenReaderEnabled of org.a11y.Status, on the session bus's org.a11y.Bus)
// only as it starts and when org.a11y.Bus appears; it does not follow their
// changes, so a program started before the screen reader would never show on
// the bus. Told to join in any case (its QT_LINUX_ACCESSIBILITY_ALWAYS_ON), it
// registers whenever it looks. While no screen reader listens it sends
// nothing, and the strip sends nothing a tick in any case.
//
// The variable is the toolkit's alone: it is put back as soon as the toolkit
// has read it, so that the programs started from here (the browser for the
// help links) get the environment as the user had it: at once where the
// accessibility bus is there as the program starts, else once the toolkit has
// joined the one that appears. One the user set is left as it is.
class AccessibilityBusJoin final : private QAccessible::ActivationObserver {
  public:
    // Before the application object is made.
    AccessibilityBusJoin();
    AccessibilityBusJoin(const AccessibilityBusJoin&) = delete;
    AccessibilityBusJoin& operator=(const AccessibilityBusJoin&) = delete;
    ~AccessibilityBusJoin() override;

    // Once the application object is made: the toolkit looks at the bus now,
    // or, where there is no accessibility bus yet, when one appears.
    void toolkitStarted();

  private:
    void accessibilityActiveChanged(bool active) override;
    void restoreEnvironment();

    bool m_setHere{false};
    bool m_observing{false};
};

}  // namespace kavro
