#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/clipboard_signalling.h"
#include "app/error_report.h"
#include "app/form_dialogs.h"
#include "app/form_hot_keys.h"
#include "app/form_settings.h"
#include "app/key_mode.h"
#include "app/stopwatch_commands.h"
#include "app/time_display.h"
#include "clipboard/clipboard_words.h"
#include "settings/component_owner.h"
#include "settings/reg_manager.h"
#include "stopwatch/stop_watch.h"
#include "ui/strip_menu.h"
#include "ui/strip_widgets.h"

namespace kavro {

class Clipboard;
class ClipboardViewerChain;
class HotKeyRegistrar;
class MessageBox;
class Tick;
class WallClock;

// What the main window needs of the system.
struct FormServices {
    const Tick& tick;
    const WallClock& clock;
    MessageBox& messages;
    std::filesystem::path settingsFile;
    ClipboardViewerChain& viewerChain;
    Clipboard& clipboard;
    // Makes the system-wide hotkeys' registrar for the window.
    std::function<std::unique_ptr<HotKeyRegistrar>(QWidget& window)> makeHotKeyRegistrar;
};

// The main window: the always-on-top strip where every command meets. It
// owns the components and binds the controls to the handlers; the work of
// each handler lives with the command, mode or display it belongs to.
class TForm1 final : public QWidget {
  public:
    explicit TForm1(const FormServices& services);

    // Commands, shared by the buttons, the menu, Key-mode letters and hotkeys.
    void CuteButton1Click() { m_commands.Start(); }
    void CuteButton2Click() { m_commands.Stop(); }
    void CuteButton3Click() { m_commands.Clear(); }
    void CuteButton4Click() { m_commands.Restart(); }
    void Key1Click() { m_keyMode.Toggle(); }
    void sec1Click() { m_display.ToggleSecMode(); }
    void sub1Click() { m_clipboard.Modes().sub1Click(); }
    void Help1Click() { m_dialogs.Help1Click(); }
    void Setup1Click() { m_dialogs.Setup1Click(); }

    // The Option dialog and the Help and About window, made hidden once the
    // window is complete.
    void CreateDialogs() { m_dialogs.CreateHidden(); }

    // Runs before the window closes, for whatever reason it closes. It never
    // keeps the window open.
    void FormCloseQuery();
    // Closes on a request from outside (a signal, the end of the session),
    // when nobody may be there to answer a message box.
    void CloseUnattended();

    const StripWidgets& Strip() const { return m_strip; }
    TStripMenu& Menu() { return m_menu; }
    const TimeDisplay& Display() const { return m_display; }
    ErrorReport& Errors() { return m_errors; }
    const ClipboardWords& Words() const { return m_words; }
    const TComponentOwner& HotKeyHolders() const { return m_hotKeyHolders; }
    const FormDialogs& Dialogs() const { return m_dialogs; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void FormCreate();
    void BindHandlers();
    std::string ApplicationTitle() const;

    ErrorReport m_errors;
    StripWidgets m_strip;
    TStripMenu m_menu;
    std::filesystem::path m_settingsFile;
    TRegManager RegManager1;
    TComponentOwner m_hotKeyHolders;
    ClipboardWords m_words;
    FormSettings m_settings;
    ClipboardSignalling m_clipboard;
    FormHotKeys m_hotKeys;
    FormDialogs m_dialogs;
    TStopWatch StopWatch1;
    TStopWatchSE StopWatchSE1;
    StopwatchCommands m_commands;
    KeyMode m_keyMode;
    TimeDisplay m_display;
};

}  // namespace kavro
