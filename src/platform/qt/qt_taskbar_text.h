#pragma once

#include "platform/taskbar_text.h"

class QWidget;

namespace kavro {

// The window's icon text, as the toolkit keeps it, which taskbars show.
class QtTaskbarText : public TaskbarText {
  public:
    explicit QtTaskbarText(QWidget& window) : m_window(window) {}

    void set(std::string_view text) override;

  protected:
    QWidget& window() const { return m_window; }

  private:
    QWidget& m_window;
};

}  // namespace kavro
