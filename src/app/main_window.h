#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/clipboard_signalling.h"
#include "app/error_report.h"
#include "app/key_mode.h"
#include "app/main_window_dialogs.h"
#include "app/main_window_hot_keys.h"
#include "app/stopwatch_commands.h"
#include "app/time_display.h"
#include "clipboard/clipboard_words.h"
#include "compat/component_owner.h"
#include "platform/taskbar_text.h"
#include "platform/window_caption.h"
#include "settings/program_settings.h"
#include "stopwatch/lap_list.h"
#include "stopwatch/stop_watch.h"
#include "ui/strip_menu.h"
#include "ui/strip_widgets.h"

namespace kavro {

class Clipboard;
class HotKeyRegistrar;
class MessageBox;
class Tick;
class WallClock;

// What the main window needs of the system.
struct MainWindowServices {
    const Tick& tick;
    const WallClock& clock;
    MessageBox& messages;
    std::filesystem::path settingsFile;
    Clipboard& clipboard;
    // Makes the system-wide hotkeys' registrar for the window.
    std::function<std::unique_ptr<HotKeyRegistrar>(QWidget& window)> makeHotKeyRegistrar;
    // Makes the window's taskbar text.
    std::function<std::unique_ptr<TaskbarText>(QWidget& window)> makeTaskbarText;
    // Makes the window's caption.
    std::function<std::unique_ptr<WindowCaption>(QWidget& window)> makeWindowCaption;
    // Runs when the Option or Keys dialog has set new hotkeys, with the words of
    // hotkeys 1 to 9; may be unset.
    std::function<void(const KeysDialogHotKeys& words)> onHotKeysSet;
};

// The main window: the always-on-top strip where every command meets. It
// owns the components and binds the controls to the handlers; the work of
// each handler lives with the command, mode or display it belongs to.
class MainWindow final : public QWidget {
  public:
    explicit MainWindow(const MainWindowServices& services);

    // Commands, shared by the buttons, the menu, Key-mode letters, hotkeys
    // and the bus.
    void start() {
        m_commands.start();
        watchChanged();
    }
    void stop() {
        m_commands.stop();
        watchChanged();
    }
    void clear() {
        m_commands.clear();
        watchChanged();
    }
    void restart() {
        m_commands.restart();
        watchChanged();
    }
    void lap() {
        if (m_commands.lap()) watchChanged();
    }
    // Puts the time on the clipboard as the strip shows it: in sec mode
    // without the milliseconds.
    void copyTime();
    void toggleKeyMode() { m_keyMode.toggle(); }
    void toggleSecMode() { m_display.toggleSecMode(); }
    void toggleSubwordMode() { m_clipboard.modes().toggleSubwordMode(); }
    void showHelp() { m_dialogs.showHelp(); }
    void showOptions() { m_dialogs.showOptions(); }
    void showLaps() { m_dialogs.showLaps(); }
    // Every change of the desktop clipboard, the program's own writes
    // included, as the clipboard watcher reports it.
    void onClipboardChanged() { m_clipboard.modes().onClipboardChanged(); }

    // The Option dialog and the Help and About window, made hidden once the
    // window is complete.
    void createDialogs() { m_dialogs.createHidden(); }

    // Writes the settings on a save request of the desktop session (a
    // checkpoint, or the question at a logout that another program may still
    // call off), so that they are safe whatever follows. Nothing else
    // changes: the session may go on, and the strip with it. Nobody may be
    // there to answer a message box, so errors go to standard error.
    void saveSettingsUnattended();
    // The close steps: the settings written, the hotkeys released and the
    // closing space placed. They run once, when the program really ends,
    // whatever ends it; later calls do nothing. They never keep the window
    // open.
    void prepareToClose();
    // Closes on a request from outside (a signal, the end of the session),
    // when nobody may be there to answer a message box.
    void closeUnattended();
    // The close steps that can still run when the process ends without a
    // close, from inside the toolkit's event handling, as it does when the
    // connection to the X server breaks: the settings are written unattended
    // from what the window holds in memory, its place included, since X can
    // be asked nothing any more. The hotkeys and the clipboard went with the
    // server. Like the close steps this runs once, and not after them.
    void prepareToExitWithoutClose();

    // Whether this copy holds the system-wide hotkeys; of several copies on
    // a display, one does.
    bool holdsHotKeys() const { return m_hotKeys.holdsHotKeys(); }
    // The watch, in milliseconds whatever the display shows.
    std::uint32_t elapsedMs() const { return static_cast<std::uint32_t>(m_watch.elapsedMs()); }
    bool isRunning() const { return m_watch.isRunning(); }
    // The laps taken since the watch last started from zero or was cleared.
    const LapList& laps() const { return m_laps; }
    // Called after every command that starts, stops or resets the watch or
    // takes a lap.
    std::function<void()> onWatchChanged;

    const StripWidgets& strip() const { return m_strip; }
    StripMenu& stripMenu() { return m_menu; }
    const TimeDisplay& timeDisplay() const { return m_display; }
    ErrorReport& errorReport() { return m_errors; }
    const ClipboardWords& words() const { return m_words; }
    const ComponentOwner& hotKeyHolders() const { return m_hotKeyHolders; }
    const MainWindowDialogs& dialogs() const { return m_dialogs; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void startUp();
    void watchChanged() {
        m_dialogs.lapsChanged();
        m_display.watchChanged();
        if (onWatchChanged) onWatchChanged();
    }
    void bindHandlers();
    static bool isMenuKey(const QKeyEvent& event);
    void popUpMenuAtStrip();
    void storeSettings(QPoint framePosition);
    std::string applicationTitle() const;

    ErrorReport m_errors;
    StripWidgets m_strip;
    StripMenu m_menu;
    ProgramSettings m_settings;
    ComponentOwner m_hotKeyHolders;
    ClipboardWords m_words;
    // The desktop clipboard, which the words, the copied time and the laps
    // all go to.
    Clipboard& m_desktopClipboard;
    ClipboardSignalling m_clipboard;
    MainWindowHotKeys m_hotKeys;
    MainWindowDialogs m_dialogs;
    StopWatch m_watch;
    SecondsStopWatch m_secondsWatch;
    LapList m_laps;
    StopwatchCommands m_commands;
    KeyMode m_keyMode;
    std::unique_ptr<TaskbarText> m_taskbarText;
    std::unique_ptr<WindowCaption> m_caption;
    TimeDisplay m_display;
    // The frame's top left corner as the window was last told of it, kept for
    // a close when the X server is gone and nothing can be asked of it.
    QPoint m_knownFramePosition;
    // Set once the strip has asked the window manager for its own size back.
    bool m_askedForOwnSize{false};
    bool m_closeStepsDone{false};
};

}  // namespace kavro
