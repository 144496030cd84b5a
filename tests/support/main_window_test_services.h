#pragma once

#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "platform/qt/qt_taskbar_text.h"
#include "platform/qt/qt_window_caption.h"
#include "support/fake_registrar.h"
#include "support/fake_services.h"
#include "support/fake_tick.h"
#include "support/temp_folder.h"

namespace kavro {

// Everything the main window needs of the system, as the window tests give
// it: a fake tick and clock, recorded messages, a settings file in a fresh
// folder, a fake clipboard and registrar.
struct MainWindowTestServices {
    MainWindowServices services() {
        return {tick,
                clock,
                messages,
                folder / "kavro.ini",
                clipboard,
                [this](QWidget&) {
                    auto made = std::make_unique<FakeRegistrar>();
                    registrar = made.get();
                    return made;
                },
                [](QWidget& window) { return std::make_unique<QtTaskbarText>(window); },
                [](QWidget& window) { return std::make_unique<QtWindowCaption>(window); },
                {}};
    }
    std::filesystem::path settingsFile() const { return folder / "kavro.ini"; }

    FakeTick tick{1000};
    FixedWallClock clock;
    RecordingMessageBox messages;
    TempFolder folder;
    FakeClipboard clipboard;
    FakeRegistrar* registrar{nullptr};  // owned by the window
};

}  // namespace kavro
