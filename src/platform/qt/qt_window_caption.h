#pragma once

#include "platform/window_caption.h"

class QWidget;

namespace kavro {

// The window title as the toolkit keeps it, where there is no X11 to write
// the caption to directly.
class QtWindowCaption final : public WindowCaption {
  public:
    explicit QtWindowCaption(QWidget& window) : m_window(window) {}

    void set(std::string_view text) override;

  private:
    QWidget& m_window;
};

}  // namespace kavro
