#pragma once

#include <functional>

namespace kavro {

// A step that runs when the process calls exit() while this object lives, on
// the thread that made it. The toolkit's X11 backend ends the process so, from
// inside its event handling, when its connection to the X server breaks (the
// server went away, as at the end of a startx session without a session
// manager): neither the window's close nor the end of the event loop runs
// then, and whatever must not be lost has only this way out. Everything on the
// stack of the event loop is still there when the step runs; the statics made
// after this object, and the connection to X, may not be. One object lives at
// a time.
class ExitStep final {
  public:
    explicit ExitStep(std::function<void()> step);
    ~ExitStep();

    ExitStep(const ExitStep&) = delete;
    ExitStep& operator=(const ExitStep&) = delete;

  private:
    static void runArmedStep();

    std::function<void()> m_step;
};

}  // namespace kavro
