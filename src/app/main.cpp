#include <QApplication>
#include <QDBusConnection>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/exit_step.h"
#include "app/gnome_shortcuts.h"
#include "app/kavro_gnome_shortcuts.h"
#include "app/main_window.h"
#include "app/remote_command.h"
#include "app/remote_control.h"
#include "app/session_requests.h"
#include "app/shown_texts.h"
#include "app/termination_signals.h"
#include "clipboard/word_modes.h"
#include "hotkeys/hot_key_table.h"
#include "kavro_version.h"
#include "platform/atomic_file.h"
#include "platform/clipboard_watcher.h"
#include "platform/error_line.h"
#include "platform/fallback_hotkey_registrar.h"
#include "platform/platform_texts.h"
#include "platform/posix/boottime_tick.h"
#include "platform/posix/local_wall_clock.h"
#include "platform/posix/self_pipe_signal_source.h"
#include "platform/qt/accessibility_bus.h"
#include "platform/qt/portal_hotkey_registrar.h"
#include "platform/qt/qt_message_box.h"
#include "platform/virtual_keys.h"
#include "platform/x11/x11_clipboard_owner.h"
#include "platform/x11/x11_clipboard_watcher.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_hotkey_registrar.h"
#include "platform/x11/x11_taskbar_text.h"
#include "platform/x11/x11_toolkit_start.h"
#include "platform/x11/x11_window_caption.h"
#include "platform/x11/x11_window_images.h"
#include "settings/config_home.h"
#include "settings/main_window_hot_key_holders.h"
#include "settings/program_settings.h"
#include "ui/accessible_widgets.h"
#include "ui/balloon_hints.h"
#include "ui/kavro_icon.h"
#include "ui/strip_label.h"

namespace {

// The longest a close waits for the closing space to reach another program.
constexpr std::chrono::milliseconds kClipboardHandOverLimit{1000};

// The longest a Wayland session's start waits to learn whether the desktop
// portal binds the hotkeys: a portal that the bus starts on demand may take a
// few seconds. The window shows meanwhile, and X grabs serve.
constexpr std::chrono::milliseconds kPortalQuestionLimit{10000};

// Global key grabs and the always-on-top request exist only on X11, so the
// program asks for X11 (XWayland on a Wayland desktop) and says plainly what
// is wrong when there is none to be had.
bool haveXDisplay() {
    const std::string problem = kavro::x11DisplayProblem();
    if (problem.empty()) return true;
    kavro::writeErrorLine(problem);
    return false;
}

// The program as it runs, its links resolved. Needs the application object.
std::string programPath() { return QCoreApplication::applicationFilePath().toStdString(); }

// Next to the program, or in the per-user folder for an installed program.
std::filesystem::path settingsFile() {
    return kavro::settingsFileFor(programPath(), kavro::configHome(), kavro::isFolderWritable);
}

// The settings file of a copy that runs, which writes it at its close: its
// folder is made now where it is missing.
std::filesystem::path chooseSettingsFile() {
    std::filesystem::path file = settingsFile();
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
// global shortcuts and binds them; until it has answered, and where it
// cannot, X grabs are what there is. Only the copy that holds the display's
// hotkey lock asks the desktop, as on X11 only it grabs.
std::unique_ptr<kavro::HotKeyRegistrar> makeHotKeyRegistrar(QWidget& window) {
    if (qgetenv("XDG_SESSION_TYPE") != "wayland") return makeX11HotKeyRegistrar(window);
    auto registrar =
        std::make_unique<kavro::FallbackHotKeyRegistrar>(makeX11HotKeyRegistrar(window));
    kavro::FallbackHotKeyRegistrar* hotKeys = registrar.get();
    const auto onlyWhileX11HasTheKeyboard = [] {
        kavro::writeErrorLine(kavro::kWaylandHotKeysLimitedText);
    };
    registrar->keepWhileAlive(kavro::askForGlobalShortcutsPortal(
        kPortalQuestionLimit, [hotKeys, &window, onlyWhileX11HasTheKeyboard](bool found) {
            if (!hotKeys->holdsHotKeys()) return;
            std::unique_ptr<kavro::HotKeyRegistrar> portal;
            if (found) {
                portal = kavro::createPortalHotKeyRegistrar(
                    window,
                    [](int index) {
                        return kavro::PortalShortcutText{kavro::hotKeyId(index),
                                                         kavro::hotKeyDescription(index)};
                    },
                    [hotKeys, onlyWhileX11HasTheKeyboard] {
                        hotKeys->preferredGaveUp();
                        onlyWhileX11HasTheKeyboard();
                    });
            }
            if (!portal) {
                onlyWhileX11HasTheKeyboard();
                return;
            }
            hotKeys->usePreferred(std::move(portal));
        }));
    return registrar;
}

// The commands of the bus interface, as the window's own controls run them.
kavro::RemoteControl::Commands remoteCommands(kavro::MainWindow& window) {
    kavro::ErrorReport& errors = window.errorReport();
    return {.start = errors.guarded([&window] { window.start(); }),
            .stop = errors.guarded([&window] { window.stop(); }),
            .restart = errors.guarded([&window] { window.restart(); }),
            .clear = errors.guarded([&window] { window.clear(); }),
            .toggleSecMode = errors.guarded([&window] { window.toggleSecMode(); }),
            .toggleKeyMode = errors.guarded([&window] { window.toggleKeyMode(); }),
            .toggleSubwordMode = errors.guarded([&window] { window.toggleSubwordMode(); }),
            .showHelp = errors.guarded([&window] { window.showHelp(); }),
            .quit = [&window] { window.close(); },
            .lap = errors.guarded([&window] { window.lap(); }),
            .showLaps = errors.guarded([&window] { window.showLaps(); }),
            .copyTime = errors.guarded([&window] { window.copyTime(); })};
}

// The program's own GNOME shortcuts, where --add-gnome-shortcuts made them,
// follow the hotkeys the Option and Keys dialogs set; where there are none,
// GNOME is left alone.
void followGnomeShortcuts(const kavro::KeysDialogHotKeys& words) {
    if (!kavro::hasOwnGnomeShortcuts(kavro::kOwnGnomeShortcutPrefix)) return;
    try {
        kavro::replaceOwnGnomeShortcuts(kavro::kOwnGnomeShortcutPrefix,
                                        kavro::kavroGnomeShortcuts(programPath(), words));
    } catch (const std::exception& error) {
        kavro::writeErrorLine(error.what());
    }
}

// How the program came to run: plainly, or for a start command that found no
// copy running, whose watch starts as soon as the strip shows.
enum class RunMode { Plain, StartCommand };

int run(int argc, char* argv[], RunMode mode) {
    kavro::X11ToolkitStart toolkitStart;
    kavro::AccessibilityBusJoin accessibilityBus;
    QApplication application(argc, argv);
    toolkitStart.restoreEnvironment();
    if (mode == RunMode::StartCommand) {
        // The start command goes to the copy that runs, if one does; only
        // where none does is this one the copy it starts.
        const kavro::RemoteCommandAnswer answer = kavro::sendRemoteCommand(kavro::kStartCommand);
        if (answer.outcome == kavro::RemoteCommandAnswer::Outcome::Taken) return 0;
        if (answer.outcome == kavro::RemoteCommandAnswer::Outcome::Failed) {
            kavro::writeErrorLine(answer.problem);
            return 1;
        }
    }
    QApplication::setApplicationName(kavro::kApplicationName);
    QGuiApplication::setDesktopFileName(kavro::kDesktopFileName);
    QApplication::setWindowIcon(kavro::kavroIcon());

    kavro::BalloonHints balloonHints(application);
    kavro::installAccessibleInterfaces();
    accessibilityBus.toolkitStarted();

    kavro::BoottimeTick tick;
    kavro::LocalWallClock clock;
    kavro::QtMessageBox messages;
    // Owns the clipboard from a thread of its own, so that its texts are
    // served however busy this thread is, and after the event loop has ended.
    kavro::X11ClipboardOwner clipboard{std::string()};
    // Follows the desktop clipboard from before the window is made, so that
    // the window's own first write at start is seen too. Only the start of
    // the text is ever read, off the user-interface thread.
    // Its requests carry a mark that the owner knows, so that its reading
    // of the program's own text is no other program keeping it.
    const auto watcher =
        std::make_unique<kavro::X11ClipboardWatcher>(kavro::kClipTextLimit, std::string());
    kavro::MainWindow mainWindow({tick, clock, messages, chooseSettingsFile(), clipboard,
                                  makeHotKeyRegistrar, kavro::createX11TaskbarText,
                                  kavro::createX11WindowCaption, followGnomeShortcuts});

    // The toolkit ends the process itself, with exit(1), when its connection
    // to the X server breaks (the server went away, as at the end of a startx
    // session without a session manager); the settings are written then all
    // the same. Declared after the window, so it is disarmed before the
    // window goes.
    const kavro::ExitStep exitWithoutClose(
        [&mainWindow] { mainWindow.prepareToExitWithoutClose(); });

    // Every change of the desktop clipboard, this program's own included,
    // goes to the window's word modes. Reports reach here from the event
    // loop only, so none is lost before this is set.
    watcher->setOnChange([&](const kavro::ClipboardSnapshot& snapshot) {
        clipboard.setHeldText(snapshot.hasText ? std::optional<std::string>(snapshot.textPrefix)
                                               : std::nullopt);
        mainWindow.errorReport().run([&] { mainWindow.onClipboardChanged(); });
    });

    // A kill or a log-off ends the program as cleanly as the close box.
    kavro::TerminationSignals terminationSignals(std::make_unique<kavro::SelfPipeSignalSource>(),
                                                 [&mainWindow] {
                                                     mainWindow.closeUnattended();
                                                     QCoreApplication::exit(0);
                                                 });
    // A save request of the session writes the settings and leaves the
    // program as it is, since the session may go on; its end closes the
    // program as cleanly as the close box.
    kavro::SessionRequests sessionRequests(
        application, {.onSave = [&mainWindow] { mainWindow.saveSettingsUnattended(); },
                      .onEnd = [&mainWindow] { mainWindow.closeUnattended(); }});

    // Scripts, status bars and the desktop's own shortcut settings reach the
    // program through the session bus.
    kavro::RemoteControl remoteControl(
        remoteCommands(mainWindow),
        {.elapsedMs = [&mainWindow] { return mainWindow.elapsedMs(); },
         .isRunning = [&mainWindow] { return mainWindow.isRunning(); },
         .lapTotals = [&mainWindow]() -> const std::vector<std::uint32_t>& {
             return mainWindow.laps().totals();
         }});
    mainWindow.onWatchChanged = [&remoteControl] { remoteControl.watchChanged(); };

    // The running time's changed digits are copied into the window from
    // pictures the X server keeps, without the toolkit's paint on each tick.
    kavro::StripLabel& timeLabel = *mainWindow.strip().timeLabel;
    timeLabel.drawThrough(kavro::createX11WindowImages(timeLabel));

    messages.setOwnerWindow(&mainWindow);
    mainWindow.createDialogs();
    mainWindow.show();
    if (mode == RunMode::StartCommand) mainWindow.start();
    // Of several copies, commands go to the one that holds the hotkeys, as
    // the hotkeys do.
    if (mainWindow.holdsHotKeys()) remoteControl.publish(QDBusConnection::sessionBus());
    const int status = QApplication::exec();
    mainWindow.onWatchChanged = nullptr;
    // The watcher outlives the window; nothing may reach the window from it now.
    watcher->setOnChange(nullptr);
    // However the program was closed, the closing space has just been
    // placed: it lives only as long as this process unless a clipboard
    // manager saves it or another program fetches it first.
    clipboard.handOver(kClipboardHandOverLimit);
    return status;
}

// Sends a command of the command line to the running copy; the exit status
// says whether it took it.
int commandStatus(const kavro::RemoteCommandAnswer& answer) {
    switch (answer.outcome) {
        case kavro::RemoteCommandAnswer::Outcome::Taken:
            return 0;
        case kavro::RemoteCommandAnswer::Outcome::NoCopy:
            kavro::writeErrorLine(kavro::kNoCopyRunsText);
            return 1;
        case kavro::RemoteCommandAnswer::Outcome::Failed:
            break;
    }
    kavro::writeErrorLine(answer.problem);
    return 1;
}

int sendCommand(int argc, char* argv[], const std::string& command) {
    const QCoreApplication application(argc, argv);
    const int status = commandStatus(kavro::sendRemoteCommand(QString::fromStdString(command)));
    // The toolkit's D-Bus thread may still be taking in the bus's own
    // messages while the application object and the types it registered
    // are destroyed, and then says so on standard error. A command has
    // nothing left to tidy: it ends here, with its lines written.
    std::fflush(nullptr);
    std::_Exit(status);
}

// Makes the program's own GNOME shortcuts `shortcuts`; the exit status.
int replaceGnomeShortcuts(const std::vector<kavro::GnomeShortcut>& shortcuts) {
    try {
        kavro::replaceOwnGnomeShortcuts(kavro::kOwnGnomeShortcutPrefix, shortcuts);
        return 0;
    } catch (const std::exception& error) {
        kavro::writeErrorLine(error.what());
        return 1;
    }
}

// Hands the eight hotkeys to GNOME as custom shortcuts of its own, on the
// keys that a copy started now would register and each running this very
// program with the command of its hotkey, so that a copy outside PATH, such
// as a build, is reached too. Needs no display and no copy running.
int addGnomeShortcuts(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    kavro::ErrorLineMessageBox messages;
    const std::array<kavro::ShortCut, kavro::kMainWindowHotKeyCount> words =
        kavro::readMainWindowHotKeys(settingsFile(), messages);
    const std::vector<kavro::GnomeShortcut> shortcuts =
        kavro::kavroGnomeShortcuts(programPath(), words);
    int status = replaceGnomeShortcuts(shortcuts);
    if (status != 0) return status;
    for (const kavro::GnomeShortcut& shortcut : shortcuts) {
        if (!shortcut.binding.empty()) continue;
        const kavro::ShortCut word =
            words.at(static_cast<std::size_t>(kavro::hotKeyOfGnomeShortcut(shortcut.id) - 1));
        kavro::writeErrorLine(
            kavro::hotKeyProblemLine(word.modifiers(), word.key(), kavro::kHotKeyWithoutGnomeName));
        status = 1;
    }
    return status;
}

// Takes the program's own GNOME shortcuts back, and only those.
int removeGnomeShortcuts() { return replaceGnomeShortcuts({}); }

}  // namespace

int main(int argc, char* argv[]) {
    const kavro::CommandLine commandLine = kavro::parseCommandLine({argv + 1, argv + argc});
    switch (commandLine.action) {
        case kavro::CommandLine::Action::PrintHelp:
            std::fputs(kavro::kUsageText, stdout);
            std::printf(kavro::kUsageEndFormat, KAVRO_BUG_TRACKER, KAVRO_HOME_PAGE);
            return 0;
        case kavro::CommandLine::Action::PrintVersion:
            std::printf("%s%s\n", kavro::kVersionLineStart, KAVRO_VERSION);
            std::fputs(kavro::kCopyrightText, stdout);
            return 0;
        case kavro::CommandLine::Action::Refuse: {
            char line[512];
            std::snprintf(line, sizeof line,
                          commandLine.secondCommand ? kavro::kSecondCommandFormat
                                                    : kavro::kUnknownOptionFormat,
                          commandLine.refused.c_str());
            kavro::writeErrorLine(line);
            return 2;
        }
        case kavro::CommandLine::Action::AddGnomeShortcuts:
            return addGnomeShortcuts(argc, argv);
        case kavro::CommandLine::Action::RemoveGnomeShortcuts:
            return removeGnomeShortcuts();
        case kavro::CommandLine::Action::SendCommand:
        case kavro::CommandLine::Action::Run:
            break;
    }
    // The program's own X connections (the clipboard's, the display check)
    // go where the toolkit's does.
    if (!commandLine.display.empty()) setenv("DISPLAY", commandLine.display.c_str(), 1);
    const bool isStart = commandLine.action == kavro::CommandLine::Action::SendCommand &&
                         commandLine.command == kavro::kStartCommand;
    if (commandLine.action == kavro::CommandLine::Action::SendCommand && !isStart) {
        return sendCommand(argc, argv, commandLine.command);
    }
    // Without a display no copy can be started here, but one may run on
    // this desktop's bus and take the start command.
    if (isStart && !kavro::x11DisplayProblem().empty() &&
        sendCommand(argc, argv, commandLine.command) == 0) {
        return 0;
    }
    if (!haveXDisplay()) return 1;
    try {
        return run(argc, argv, isStart ? RunMode::StartCommand : RunMode::Plain);
    } catch (const std::exception& error) {
        kavro::writeErrorLine(error.what());
        return 1;
    }
}
