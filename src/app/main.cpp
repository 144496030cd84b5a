#include <QApplication>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/command_line.h"
#include "app/exit_step.h"
#include "app/main_window.h"
#include "app/session_requests.h"
#include "app/shown_texts.h"
#include "app/termination_signals.h"
#include "clipboard/word_modes.h"
#include "hotkeys/hot_key_table.h"
#include "kavro_version.h"
#include "platform/clipboard_watcher.h"
#include "platform/error_line.h"
#include "platform/in_process_viewer_chain.h"
#include "platform/pending_hotkey_registrar.h"
#include "platform/platform_texts.h"
#include "platform/posix/boottime_tick.h"
#include "platform/posix/local_wall_clock.h"
#include "platform/qt/portal_hotkey_registrar.h"
#include "platform/qt/qt_message_box.h"
#include "platform/x11/x11_clipboard_owner.h"
#include "platform/x11/x11_clipboard_watcher.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_hotkey_registrar.h"
#include "platform/x11/x11_taskbar_text.h"
#include "platform/x11/x11_toolkit_start.h"
#include "platform/x11/x11_window_caption.h"
#include "settings/atomic_file.h"
#include "settings/config_home.h"
#include "settings/program_settings.h"
#include "ui/balloon_hints.h"
#include "ui/kavro_icon.h"

namespace {

// The longest a close waits for the closing space to reach another program.
constexpr std::chrono::milliseconds kClipboardHandOverLimit{1000};

// The longest a Wayland session's start waits to learn whether the desktop
// portal binds the hotkeys; the window shows meanwhile.
constexpr std::chrono::milliseconds kPortalQuestionLimit{1000};

// Global key grabs and the always-on-top request exist only on X11, so the
// program asks for X11 (XWayland on a Wayland desktop) and says plainly what
// is wrong when there is none to be had.
bool haveXDisplay() {
    const std::string problem = kavro::x11DisplayProblem();
    if (problem.empty()) return true;
    kavro::writeErrorLine(problem);
    return false;
}

// Next to the program, or in the per-user folder for an installed program.
std::filesystem::path chooseSettingsFile() {
    const std::filesystem::path executable = QCoreApplication::applicationFilePath().toStdString();
    std::filesystem::path file =
        kavro::settingsFileFor(executable, kavro::configHome(), kavro::isFolderWritable);
    std::error_code ignored;  // a folder that cannot be made shows as a write error at close
    std::filesystem::create_directories(file.parent_path(), ignored);
    return file;
}

std::unique_ptr<kavro::HotKeyRegistrar> makeX11HotKeyRegistrar(QWidget& window) {
    std::unique_ptr<kavro::HotKeyRegistrar> registrar = kavro::createX11HotKeyRegistrar(window);
    if (!registrar) throw std::runtime_error(kavro::kNoHotKeyConnectionText);
    return registrar;
}

// Under a Wayland compositor X grabs see keys only while an X window has the
// keyboard, so there the desktop portal binds the hotkeys where it offers
// global shortcuts; without it, X grabs are what there is. Until the portal
// has answered, the hotkeys wait in a stand-in registrar.
std::unique_ptr<kavro::HotKeyRegistrar> makeHotKeyRegistrar(QWidget& window) {
    if (qgetenv("XDG_SESSION_TYPE") != "wayland") return makeX11HotKeyRegistrar(window);
    auto pending = std::make_unique<kavro::PendingHotKeyRegistrar>();
    kavro::PendingHotKeyRegistrar* waiting = pending.get();
    pending->keepWhileAlive(
        kavro::askForGlobalShortcutsPortal(kPortalQuestionLimit, [waiting, &window](bool found) {
            std::unique_ptr<kavro::HotKeyRegistrar> chosen;
            if (found) {
                chosen = kavro::createPortalHotKeyRegistrar(window, [](int index) {
                    return kavro::PortalShortcutText{kavro::hotKeyId(index),
                                                     kavro::hotKeyDescription(index)};
                });
            }
            waiting->settle(chosen ? std::move(chosen) : makeX11HotKeyRegistrar(window));
        }));
    return pending;
}

int run(int argc, char* argv[]) {
    kavro::X11ToolkitStart toolkitStart;
    QApplication application(argc, argv);
    toolkitStart.restoreEnvironment();
    QApplication::setApplicationName(kavro::kApplicationName);
    QGuiApplication::setDesktopFileName(kavro::kDesktopFileName);
    QApplication::setWindowIcon(kavro::kavroIcon());

    kavro::BalloonHints balloonHints(application);

    kavro::BoottimeTick tick;
    kavro::LocalWallClock clock;
    kavro::QtMessageBox messages;
    kavro::InProcessViewerChain viewerChain;
    // Owns the clipboard from a thread of its own, so that its texts are
    // served however busy this thread is, and after the event loop has ended.
    kavro::X11ClipboardOwner clipboard{std::string()};
    // Follows the desktop clipboard from before the window is made, so that
    // the window's own first write at start is seen too. Only the start of
    // the text is ever read, off the user-interface thread.
    const auto watcher =
        std::make_unique<kavro::X11ClipboardWatcher>(kavro::kClipTextLimit, std::string());
    // The watcher reading the program's own text is no other program
    // fetching it.
    clipboard.ignoreRequestsOfClientOf(watcher->requestorWindow());
    kavro::MainWindow mainWindow({tick, clock, messages, chooseSettingsFile(), viewerChain,
                                  clipboard, makeHotKeyRegistrar, kavro::createX11TaskbarText,
                                  kavro::createX11WindowCaption});

    // The toolkit ends the process itself, with exit(1), when its connection
    // to the X server breaks (the server went away, as at the end of a startx
    // session without a session manager); the settings are written then all
    // the same. Declared after the window, so it is disarmed before the
    // window goes.
    const kavro::ExitStep exitWithoutClose(
        [&mainWindow] { mainWindow.prepareToExitWithoutClose(); });

    // Every change of the desktop clipboard, this program's own included,
    // becomes one notice to the head of the viewer chain. Reports reach here
    // from the event loop only, so none is lost before this is set.
    watcher->setOnChange([&](const kavro::ClipboardSnapshot& snapshot) {
        clipboard.setHeldText(snapshot.hasText ? std::optional<std::string>(snapshot.textPrefix)
                                               : std::nullopt);
        mainWindow.errorReport().run([&] { viewerChain.notifyClipboardChanged(); });
    });

    // A kill or a log-off ends the program as cleanly as the close box.
    kavro::TerminationSignals terminationSignals([&mainWindow] {
        mainWindow.closeUnattended();
        QCoreApplication::exit(0);
    });
    // A save request of the session writes the settings and leaves the
    // program as it is, since the session may go on; its end closes the
    // program as cleanly as the close box.
    kavro::SessionRequests sessionRequests(
        application, {.onSave = [&mainWindow] { mainWindow.saveSettingsUnattended(); },
                      .onEnd = [&mainWindow] { mainWindow.closeUnattended(); }});

    messages.setOwnerWindow(&mainWindow);
    mainWindow.createDialogs();
    mainWindow.show();
    const int status = QApplication::exec();
    // The watcher outlives the window; nothing may reach the window from it now.
    watcher->setOnChange(nullptr);
    // However the program was closed, the closing space has just been
    // placed: it lives only as long as this process unless a clipboard
    // manager saves it or another program fetches it first.
    clipboard.handOver(kClipboardHandOverLimit);
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    const kavro::CommandLine commandLine = kavro::parseCommandLine({argv + 1, argv + argc});
    switch (commandLine.action) {
        case kavro::CommandLine::Action::PrintHelp:
            std::fputs(kavro::kUsageText, stdout);
            return 0;
        case kavro::CommandLine::Action::PrintVersion:
            std::printf("%s%s\n", kavro::kVersionLineStart, KAVRO_VERSION);
            return 0;
        case kavro::CommandLine::Action::Refuse: {
            char line[512];
            std::snprintf(line, sizeof line, kavro::kUnknownOptionFormat,
                          commandLine.refused.c_str());
            kavro::writeErrorLine(line);
            return 2;
        }
        case kavro::CommandLine::Action::Run:
            break;
    }
    if (!haveXDisplay()) return 1;
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        kavro::writeErrorLine(error.what());
        return 1;
    }
}
