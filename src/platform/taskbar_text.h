#pragma once

#include <string_view>

namespace kavro {

// The text the desktop's taskbar shows for the main window, which goes on
// showing the watch while the window is minimised.
class TaskbarText {
  public:
    TaskbarText() = default;
    TaskbarText(const TaskbarText&) = delete;
    TaskbarText& operator=(const TaskbarText&) = delete;
    virtual ~TaskbarText() = default;

    // Shows the UTF-8 text from now on, not at some later repaint.
    virtual void set(std::string_view text) = 0;
};

}  // namespace kavro
