#include "app/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>

#include "app/shown_texts.h"
#include "compat/hot_key_holder.h"
#include "platform/clipboard.h"
#include "settings/main_window_hot_key_holders.h"
#include "ui/accessible_widgets.h"
#include "ui/bevel_button.h"
#include "ui/bgr_color.h"
#include "ui/held_key_filter.h"
#include "ui/press_feedback.h"
#include "ui/strip_label.h"
#include "ui/window_placement.h"

namespace kavro {

namespace {

constexpr QSize kClientSize{282, 26};

// A fixed, always-on-top strip with a title bar that can minimise and close
// but not maximise.
constexpr Qt::WindowFlags kStripFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

}  // namespace

MainWindow::MainWindow(const MainWindowServices& services)
    : QWidget(nullptr, kStripFlags),
      m_errors(services.messages, [this] { return applicationTitle(); }),
      m_strip(buildStrip(*this)),
      m_menu(*this),
      m_settings(services.settingsFile, services.messages, [this] { return applicationTitle(); }),
      m_hotKeyHolders({&HotKeyHolder::staticClass()}),
      m_desktopClipboard(services.clipboard),
      m_clipboard(m_desktopClipboard, m_words, m_menu, m_strip, m_errors),
      m_hotKeys(services.makeHotKeyRegistrar(*this), m_hotKeyHolders,
                {.toggleKeyMode = [this] { toggleKeyMode(); },
                 .help = [this] { showHelp(); },
                 .toggleSubwordMode = [this] { toggleSubwordMode(); },
                 .toggleSecMode = [this] { toggleSecMode(); },
                 .start = [this] { start(); },
                 .stop = [this] { stop(); },
                 .restart = [this] { restart(); },
                 .clear = [this] { clear(); },
                 .lap = [this] { lap(); }},
                m_errors),
      m_dialogs({m_words, m_hotKeyHolders, m_hotKeys, m_clipboard.modes(), m_errors, m_laps,
                 m_desktopClipboard, services.onHotKeysSet}),
      m_watch(services.tick),
      m_secondsWatch(services.tick),
      m_laps(m_watch),
      m_commands(m_watch, m_secondsWatch, m_laps, m_strip),
      m_keyMode(*m_menu.keyModeEntry, m_strip),
      m_taskbarText(services.makeTaskbarText(*this)),
      m_caption(services.makeWindowCaption(*this)),
      m_display({*m_caption, *m_taskbarText}, m_strip, *m_menu.secModeEntry,
                {m_watch, m_secondsWatch}, services.clock, m_errors) {
    setWindowTitle(kApplicationTitle);
    // The application title is the taskbar text, which X11 taskbars take from
    // the main window's icon text.
    setWindowIconText(kApplicationTitle);
    // Read by a screen reader as the window's title: the caption as it shows,
    // which the toolkit's own title never follows.
    setAccessibleNameSource(*this, [this] { return QString::fromStdString(m_display.caption()); });
    setFixedSize(kClientSize);
    QPalette background = palette();
    background.setColor(QPalette::Window, bgrColor(0x000000));
    setPalette(background);
    setAutoFillBackground(true);

    addMainWindowHotKeyHolders(m_hotKeyHolders);

    m_watch.setDisplayLabel(m_strip.timeLabel);
    m_secondsWatch.setDisplayLabel(m_strip.timeLabel);
    bindHandlers();
    // A failing step ends the create sequence, not the program.
    m_errors.run([this] { startUp(); });
}

// The taskbar text, which captions the program's message boxes.
std::string MainWindow::applicationTitle() const { return m_display.taskbarText(); }

void MainWindow::bindHandlers() {
    const auto bind = [this](QAction* entry, void (MainWindow::*handler)()) {
        bindMenuEntry(entry, m_errors.guarded([this, handler] { (this->*handler)(); }));
    };
    bind(m_menu.keyModeEntry, &MainWindow::toggleKeyMode);
    bind(m_menu.helpEntry, &MainWindow::showHelp);
    bind(m_menu.secModeEntry, &MainWindow::toggleSecMode);
    bind(m_menu.startEntry, &MainWindow::start);
    bind(m_menu.stopEntry, &MainWindow::stop);
    bind(m_menu.clearEntry, &MainWindow::clear);
    bind(m_menu.restartEntry, &MainWindow::restart);
    bind(m_menu.optionEntry, &MainWindow::showOptions);
    bind(m_menu.lapEntry, &MainWindow::lap);
    bind(m_menu.lapsEntry, &MainWindow::showLaps);
    bind(m_menu.copyTimeEntry, &MainWindow::copyTime);

    const auto bindButton = [this](BevelButton* button, void (MainWindow::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                m_errors.guarded([this, handler] { (this->*handler)(); }));
    };
    bindButton(m_strip.startButton, &MainWindow::start);
    bindButton(m_strip.stopButton, &MainWindow::stop);
    bindButton(m_strip.clearButton, &MainWindow::clear);
    bindButton(m_strip.restartButton, &MainWindow::restart);

    bindPressFeedback(m_strip);
    auto* heldKeys = new HeldKeyFilter(this);
    installEventFilter(heldKeys);
    for (BevelButton* button : m_strip.buttons()) button->installEventFilter(heldKeys);
    m_strip.timeLabel->onClick = m_errors.guarded([this] { toggleSecMode(); });
    m_strip.secModeMark->onClick = m_errors.guarded([this] { toggleSecMode(); });
}

void MainWindow::copyTime() {
    // Through the clipboard the words go through, so the indicators take it
    // for what it is, another text.
    m_desktopClipboard.setText(m_display.elapsedText());
}

void MainWindow::startUp() {
    m_strip.timeLabel->setText(kZeroTime);
    m_settings.removeStaleTemporaryFiles();
    // One reading of the settings file serves every step of the start.
    const WindowSettings stored = m_settings.load(m_hotKeyHolders);
    moveWithinReach(*this, QPoint(stored.left, stored.top));
    m_knownFramePosition = pos();
    m_hotKeys.registerAll();
    m_words.mainWord = stored.mainWord;
    m_words.subWord = stored.subWord;
    m_menu.secModeEntry->setChecked(stored.secMode);
    m_menu.clipboardEntry->setChecked(stored.clipboard);
    m_menu.clipHintEntry->setChecked(stored.clipHint);
    m_clipboard.modes().placeWordAtStart();
    m_display.applySecMode();
}

void MainWindow::storeSettings(QPoint framePosition) {
    // One replacement of the settings file holds every change of the close.
    m_errors.run([this, framePosition] {
        m_settings.store({.left = framePosition.x(),
                          .top = framePosition.y(),
                          .secMode = m_menu.secModeEntry->isChecked(),
                          .clipboard = m_menu.clipboardEntry->isChecked(),
                          .clipHint = m_menu.clipHintEntry->isChecked(),
                          .mainWord = m_words.mainWord,
                          .subWord = m_words.subWord},
                         m_hotKeyHolders);
    });
}

void MainWindow::saveSettingsUnattended() {
    const bool wasUnattended = m_errors.isUnattended();
    m_errors.setUnattended(true);
    storeSettings(pos());
    m_errors.setUnattended(wasUnattended);
}

void MainWindow::prepareToClose() {
    // The close box, a signal and the end of the session may each reach here,
    // one after the other; the closing space must be placed once only.
    if (m_closeStepsDone) return;
    m_closeStepsDone = true;
    // The settings are written again, though a save request of the session
    // may have written them already: the user may have changed something
    // since. A settings file that cannot be written is reported once, and the
    // close goes on: a read-only file must not keep the program from ending,
    // nor keep its hotkeys from other programs.
    storeSettings(pos());
    m_hotKeys.removeAll();
    m_errors.run([this] { m_clipboard.modes().blankClipboard(); });
}

void MainWindow::closeUnattended() {
    m_errors.setUnattended(true);
    close();
}

void MainWindow::prepareToExitWithoutClose() {
    if (m_closeStepsDone) return;
    m_closeStepsDone = true;
    m_errors.setUnattended(true);
    storeSettings(m_knownFramePosition);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    prepareToClose();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (isActiveWindow() && isMenuKey(*event)) {
        if (!event->isAutoRepeat()) popUpMenuAtStrip();
        return;
    }
    if (isActiveWindow() && clickMnemonicButton(*this, *event)) return;
    // No button carries the lap's letter, so the window takes it itself, by
    // the buttons' rule for theirs.
    if (isActiveWindow() && m_menu.keyModeEntry->isChecked() && !event->isAutoRepeat() &&
        mnemonicCharacter(*event).toCaseFolded() == kKeyModeLapLetter) {
        m_errors.run([this] { lap(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// Shift+F10 and the Menu key are the keyboard's right mouse button.
bool MainWindow::isMenuKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void MainWindow::popUpMenuAtStrip() {
    // There is no pointer position to open at, so the menu hangs from the
    // strip's lower left corner, where it covers none of the strip, or stands
    // on its upper left corner where the screen ends below the strip. Escape
    // closes it and gives the keyboard back to the strip.
    const QPoint below = mapToGlobal(QPoint(0, height()));
    const int menuHeight = m_menu.popup.sizeHint().height();
    const QScreen* screen = this->screen();
    const bool fitsBelow =
        screen == nullptr || below.y() + menuHeight <= screen->availableGeometry().bottom() + 1;
    const QPoint above = mapToGlobal(QPoint(0, -menuHeight));
    const bool fitsAbove = screen != nullptr && above.y() >= screen->availableGeometry().top();
    m_menu.popup.popup(fitsBelow || !fitsAbove ? below : above);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The menu opens on the release of the right button anywhere over the
    // strip, on a control or on the bare background.
    if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint())) {
        m_menu.popup.popup(event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    m_knownFramePosition = pos();
    QWidget::moveEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    // Tiling window managers float the strip, since its smallest and largest
    // sizes are one, but then raise it to their own smallest floating size
    // (i3 and sway make it 50 pixels high unless told otherwise). i3 grants a
    // floating window the size it asks for afterwards, so the strip asks for
    // its own size once. A manager that insists has its way: asking again
    // would only go back and forth with it.
    if (event->spontaneous() && event->size() != kClientSize && !m_askedForOwnSize) {
        m_askedForOwnSize = true;
        QMetaObject::invokeMethod(
            this, [this] { resize(kClientSize); }, Qt::QueuedConnection);
    }
    // A new frame may come with a new size alone, and move the frame's corner.
    m_knownFramePosition = pos();
    QWidget::resizeEvent(event);
}

}  // namespace kavro
