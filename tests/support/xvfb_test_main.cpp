/*
 * Brings up the X server, then openbox, the hook and the QApplication as asked, and runs the tests
 * while all of them are in scope. Locals go in reverse order, so the server outlives its clients.
 */
#include "support/xvfb_test_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/temp_folder.h"
#include "support/x11_test_processes.h"
#include "support/xvfb_display.h"

namespace kavro {

namespace {

// openbox, once it has started and runs the command it is given for that.
class WindowManager final {
  public:
    WindowManager()
        : m_openbox({"openbox", "--sm-disable", "--startup", "touch " + ready().string()},
                    "/dev/null", true) {
        // Waits at most 1000 times 10 ms, about 10 seconds, for the touch command to run.
        for (int attempt = 0; attempt < 1000 && !std::filesystem::exists(ready()); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!std::filesystem::exists(ready())) throw std::runtime_error("openbox did not start");
    }

  private:
    std::filesystem::path ready() const { return m_folder / "ready"; }

    // Must stay declared before m_openbox, whose initialiser already calls ready(); the folder
    // also goes only after openbox has ended.
    TempFolder m_folder;
    Child m_openbox;
};

}  // namespace

int runTestsOnXvfb(int argc, char* argv[], XvfbTestSetup setup) {
    // Takes GoogleTest's own flags out of argv before QApplication reads it.
    testing::InitGoogleTest(&argc, argv);
    try {
        // Before any thread starts.
        const XvfbDisplay display;
        // Child passes on this process's environment, so DISPLAY must be set before openbox
        // starts.
        setenv("DISPLAY", display.name().c_str(), 1);
        std::optional<WindowManager> windowManager;
        if (setup.windowManager) windowManager.emplace();
        if (setup.beforeApplication) setup.beforeApplication();
        if (!setup.application) return RUN_ALL_TESTS();
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        QApplication application(argc, argv);
        return RUN_ALL_TESTS();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

}  // namespace kavro
