#pragma once

#include "platform/taskbar_text.h"

class QWidget;

namespace kavro {

// The window's icon text, as the toolkit keeps it, which taskbars show.
class QtTaskbarText final : public TaskbarText {
  public:
    explicit QtTaskbarText(QWidget& window) : m_window(window) {}

    void set(std::string_view text) override;

  private:
    QWidget& m_window;
};

}  // namespace kavro
