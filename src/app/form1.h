#pragma once

#include <QWidget>

#include "app/error_report.h"
#include "app/key_mode.h"
#include "app/stopwatch_commands.h"
#include "app/time_display.h"
#include "stopwatch/stop_watch.h"
#include "ui/strip_menu.h"
#include "ui/strip_widgets.h"

namespace kavro {

class Tick;
class WallClock;
class MessageBox;

// What the main window needs of the system.
struct FormServices {
    const Tick& tick;
    const WallClock& clock;
    MessageBox& messages;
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
    // FIXME: The Help and About window and the Option dialog do not exist yet.
    void Help1Click() {}
    void Setup1Click() {}

    // Runs before the window closes, for whatever reason it closes.
    void FormCloseQuery();

    const StripWidgets& Strip() const { return m_strip; }
    TStripMenu& Menu() { return m_menu; }
    const TimeDisplay& Display() const { return m_display; }
    ErrorReport& Errors() { return m_errors; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    void BindHandlers();

    ErrorReport m_errors;
    StripWidgets m_strip;
    TStripMenu m_menu;
    TStopWatch StopWatch1;
    TStopWatchSE StopWatchSE1;
    StopwatchCommands m_commands;
    KeyMode m_keyMode;
    TimeDisplay m_display;
};

}  // namespace kavro
