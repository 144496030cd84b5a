#pragma once

#include "ui/strip_widgets.h"

class QAction;

namespace kavro {

// Key mode puts letters on the buttons so that s, p, c and r work them while
// the window is active. Its state is the check mark of its menu entry.
class KeyMode final {
  public:
    KeyMode(QAction& checkMark, const StripWidgets& strip)
        : m_checkMark(checkMark), m_strip(strip) {}

    void toggle();

  private:
    void turnOn();
    void turnOff();

    QAction& m_checkMark;
    const StripWidgets& m_strip;
};

}  // namespace kavro
