#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/message_box.h"

namespace kavro {

class QtMessageBox final : public MessageBox {
  public:
    // Boxes shown from now on stand above this window: the window manager
    // keeps a box transient for the always-on-top strip above the strip,
    // where an unowned box could end up beneath it.
    void setOwnerWindow(QWidget* window) { m_owner = window; }

    void show(const std::string& caption, const std::string& text, MessageIcon icon) override;

  private:
    QPointer<QWidget> m_owner;
};

}  // namespace kavro
