#pragma once

#include "platform/message_box.h"

namespace kavro {

class QtMessageBox final : public MessageBox {
  public:
    void show(const std::string& caption, const std::string& text, MessageIcon icon) override;
};

}  // namespace kavro
