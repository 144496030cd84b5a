#pragma once

#include <string_view>

namespace kavro {

// The caption of the main window, which its title bar shows: on the strip the
// running time and the clock, written up to a hundred times a second.
class WindowCaption {
  public:
    WindowCaption() = default;
    WindowCaption(const WindowCaption&) = delete;
    WindowCaption& operator=(const WindowCaption&) = delete;
    virtual ~WindowCaption() = default;

    // Shows the UTF-8 text from now on.
    virtual void set(std::string_view text) = 0;
};

}  // namespace kavro
