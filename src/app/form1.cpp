/*
 * Builds the main window, binds its controls and hotkeys to one set of handlers, and carries its
 * state across runs. The constructor assembles the parts, then FormCreate restores the settings,
 * registers the hotkeys and starts the modes. Closing goes through closeEvent to FormCloseQuery,
 * which saves, removes the hotkeys and closes the modes. Failures in FormCreate, in the saving and
 * in the controls' handlers bound here are reported through m_errors instead of reaching Qt.
 */
#include "app/form1.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/strip_texts.h"
#include "settings/hot_key.h"
#include "settings/main_form_hot_keys.h"
#include "settings/program_settings.h"
#include "ui/bgr_color.h"
#include "ui/cute_button.h"
#include "ui/press_feedback.h"
#include "ui/strip_label.h"

namespace kavro {

namespace {

constexpr QSize kClientSize{282, 26};

// A fixed, always-on-top strip with a title bar that can minimise and close
// but not maximise.
constexpr Qt::WindowFlags kStripFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

}  // namespace

// Members are built in the header's order, whatever the order written here, and later ones are
// handed earlier ones: the settings need the menu's actions, the dialogs need the hotkeys and the
// clipboard modes. The lambdas may capture this so early because they read the title or call a
// handler only when they run.
TForm1::TForm1(const FormServices& services)
    : QWidget(nullptr, kStripFlags),
      m_errors(services.messages, [this] { return ApplicationTitle(); }),
      m_strip(BuildStrip(*this)),
      m_menu(*this),
      m_settingsFile(services.settingsFile),
      RegManager1(services.messages, [this] { return ApplicationTitle(); }),
      m_hotKeyHolders({&THotKey::StaticClass()}),
      m_settings(RegManager1, {*this, m_hotKeyHolders, m_words, *m_menu.sec1, *m_menu.Clipboad1,
                               *m_menu.ClipHint1}),
      m_clipboard({services.viewerChain, services.clipboard}, m_words, m_menu, m_strip, m_errors),
      m_hotKeys(services.makeHotKeyRegistrar(*this), m_hotKeyHolders,
                {.toggleKeyMode = [this] { Key1Click(); },
                 .help = [this] { Help1Click(); },
                 .toggleSubwordMode = [this] { sub1Click(); },
                 .toggleSecMode = [this] { sec1Click(); },
                 .start = [this] { CuteButton1Click(); },
                 .stop = [this] { CuteButton2Click(); },
                 .restart = [this] { CuteButton4Click(); },
                 .clear = [this] { CuteButton3Click(); }},
                m_errors),
      m_dialogs({m_words, m_hotKeyHolders, m_hotKeys, m_clipboard.Modes(), m_errors}),
      StopWatch1(services.tick),
      StopWatchSE1(services.tick),
      m_commands(StopWatch1, StopWatchSE1, m_strip),
      m_keyMode(*m_menu.Key1, m_strip),
      m_display(*this, m_strip, *m_menu.sec1, {StopWatch1, StopWatchSE1}, services.clock,
                m_errors) {
    setWindowTitle(QStringLiteral("Kavro"));
    // The application title is the taskbar text, which X11 taskbars take from
    // the main window's icon text.
    setWindowIconText(QStringLiteral("Kavro"));
    setFixedSize(kClientSize);
    QPalette background = palette();
    background.setColor(QPalette::Window, BgrColor(0x000000));
    setPalette(background);
    setAutoFillBackground(true);

    // The items and all the holders must exist before FormCreate, whose steps look them up by name
    // or number.
    RegManager1.RegType = TRegType::rtIni;
    AddProgramItems(RegManager1.RegItems);
    for (int number = 1; number <= kMainFormHotKeyCount; ++number)
        m_hotKeyHolders.Add(std::make_unique<THotKey>(MainFormHotKey(number)));

    StopWatch1.DisplayLabel = m_strip.Label1;
    StopWatchSE1.DisplayLabel = m_strip.Label1;
    BindHandlers();
    // A failing step ends the create sequence, not the program.
    m_errors.Run([this] { FormCreate(); });
}

// The taskbar text, which captions the program's message boxes.
std::string TForm1::ApplicationTitle() const { return windowIconText().toStdString(); }

void TForm1::BindHandlers() {
    // The handler pointer is captured by value, since the bound lambda outlives this call.
    const auto bind = [this](QAction* entry, void (TForm1::*handler)()) {
        BindMenuEntry(entry, m_errors.Guarded([this, handler] { (this->*handler)(); }));
    };
    bind(m_menu.Key1, &TForm1::Key1Click);
    bind(m_menu.Help1, &TForm1::Help1Click);
    bind(m_menu.sec1, &TForm1::sec1Click);
    bind(m_menu.Start, &TForm1::CuteButton1Click);
    bind(m_menu.Stop1, &TForm1::CuteButton2Click);
    bind(m_menu.Clear1, &TForm1::CuteButton3Click);
    bind(m_menu.Restart1, &TForm1::CuteButton4Click);
    bind(m_menu.Setup1, &TForm1::Setup1Click);

    // The clicked signal carries a bool that the guarded lambda does not take; Qt drops it.
    const auto bindButton = [this](TCuteButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                m_errors.Guarded([this, handler] { (this->*handler)(); }));
    };
    bindButton(m_strip.CuteButton1, &TForm1::CuteButton1Click);
    bindButton(m_strip.CuteButton2, &TForm1::CuteButton2Click);
    bindButton(m_strip.CuteButton3, &TForm1::CuteButton3Click);
    bindButton(m_strip.CuteButton4, &TForm1::CuteButton4Click);

    BindPressFeedback(m_strip);
    m_strip.Label1->onClick = m_errors.Guarded([this] { sec1Click(); });
    m_strip.Label3->onClick = m_errors.Guarded([this] { sec1Click(); });
}

// The file is named before anything is read, the holders are restored before RegisterAll takes
// their words, and the words and check marks are in place before the modes and the display start.
// A step that throws skips all later ones: if RestorePosition fails, no hotkey is registered.
void TForm1::FormCreate() {
    m_strip.Label1->SetText(kZeroTime);
    m_settings.SetFile(m_settingsFile);
    m_settings.RestorePosition();
    m_settings.RestoreHotKeyHolders();
    m_hotKeys.RegisterAll();
    m_settings.RestoreWords();
    m_settings.RestoreCheckMarks();
    m_clipboard.Modes().StartUp();
    m_display.ApplySecMode();
}

void TForm1::FormCloseQuery() {
    // A settings file that cannot be written is reported once, and the close
    // goes on: a read-only file must not keep the program from ending, nor
    // keep its hotkeys from other programs.
    m_errors.Run([this] {
        // The stores share one guarded run: if StoreWords throws, the check marks and the position
        // are not stored, but the hotkeys below are still removed.
        m_settings.StoreHotKeyHolders();
        m_settings.StoreWords();
        m_settings.StoreCheckMarks();
        m_settings.StorePosition();
    });
    m_hotKeys.RemoveAll();
    // Guarded apart from the stores, so a failed save does not stop the modes from closing.
    m_errors.Run([this] { m_clipboard.Modes().Close(); });
}

// The flag goes first because close() delivers closeEvent before it returns, and errors from the
// saving there must already go to standard error.
void TForm1::CloseUnattended() {
    m_errors.SetUnattended(true);
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (isActiveWindow() && ClickMnemonicButton(*this, *event)) return;
    QWidget::keyPressEvent(event);
}

// Qt keeps sending mouse events to the pressed widget after the pointer leaves it, so the rect
// test ignores a press dragged off the strip.
void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    // The menu opens on the release of the right button anywhere over the
    // strip, on a control or on the bare background.
    if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint())) {
        m_menu.PopupMenu1.popup(event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace kavro
