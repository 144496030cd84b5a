#pragma once

#include <QByteArray>
#include <vector>

namespace kavro {

// What the toolkit's X11 plugin is told through the environment while it
// starts: X11 always (XWayland on a Wayland desktop), since global key grabs
// and the always-on-top request exist only there; and no shared-memory
// images. The strip repaints a few small rectangles a hundred times a second,
// and through shared memory every repaint first waits for the X server to
// have read the last one, a round trip each time; plain image requests of
// that size cost the program and the server less.
//
// The plugin reads these once, when the application object connects to the
// display; afterwards the programs this one starts (the browser for the help
// links) get the environment as the user had it.
class X11ToolkitStart final {
  public:
    X11ToolkitStart();
    X11ToolkitStart(const X11ToolkitStart&) = delete;
    X11ToolkitStart& operator=(const X11ToolkitStart&) = delete;
    ~X11ToolkitStart() { restoreEnvironment(); }

    // Puts back what the environment held before; call it once the
    // application object is made.
    void restoreEnvironment();

  private:
    struct SavedVariable {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<SavedVariable> m_saved;
};

}  // namespace kavro
