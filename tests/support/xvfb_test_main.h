#pragma once

#include <functional>

namespace kavro {

// What a test program runs on its private X server besides its tests.
struct XvfbTestSetup {
    // Runs once the server (and the window manager) is up, before the
    // application object is made.
    std::function<void()> beforeApplication{};
    // openbox managing the windows, up before the first test.
    bool windowManager = false;
    // One QApplication on the server for the whole run.
    bool application = false;
};

// The main() of a test program that runs against a real X server: starts a
// private Xvfb with DISPLAY naming it, and what setup asks for, then runs the
// tests. When the server or the window manager does not come up, says why in
// one line on standard error and returns 1.
int runTestsOnXvfb(int argc, char* argv[], XvfbTestSetup setup);

}  // namespace kavro
