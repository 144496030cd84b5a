#pragma once

#include <string>

namespace kavro {

enum class MessageIcon { Error, Warning, Information };

// A modal message with one OK button.
class MessageBox {
  public:
    MessageBox() = default;
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;
    virtual ~MessageBox() = default;

    virtual void show(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
};

}  // namespace kavro
