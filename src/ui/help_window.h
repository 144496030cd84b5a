#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/fixed_window.h"
#include "ui/flat_button.h"

namespace kavro {

// A static text that sizes itself to its text from a fixed top-left corner
// and shows its window's background behind it. Its text keeps the window's
// own line separator, a carriage return; every line starts a new line on the
// screen, and "&" is an ordinary character.
class HelpLabel final : public QLabel {
  public:
    explicit HelpLabel(QWidget& parent);

    QString helpText() const { return m_text; }
    void setHelpText(const QString& text);

    // A left press and release over the label, or Enter while it has the
    // focus; with a handler the label is a link.
    std::function<void()> onClick;
    bool isLink() const { return static_cast<bool>(onClick); }
    // Runs onClick, which may close the window.
    void activate();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
    bool m_pressed{false};
};

// The Help and About window's controls, in the order they are made.
struct HelpWindowControls {
    HelpLabel* versionLabel;  // version and credits
    HelpLabel* hotKeysLabel;
    HelpLabel* keysLabel;
    HelpLabel* mouseLabel;  // mouse clicks
    HelpLabel* homePageLink;
    FlatButton* exitButton;
    HelpLabel* supportMailLink;
};

// The Help and About window: a fixed, ordinary top-level window (never on
// top, so the strip stays above it) with the help texts, a link to the home
// page, a link that starts a mail to the support address and an Exit button.
// It is not modal and Escape closes it; closing it by any means destroys it.
// It opens with the focus on none of its controls, so that Enter and Space do
// nothing; Tab reaches the two links and Exit, in that order, and Enter then
// opens the link or closes the window.
//
// The main window holds it in a QPointer<HelpWindow>, null while no window
// exists (see MainWindowDialogs). A window is made, hidden, at start after
// the Option dialog, and again when a Help request (the menu's Help entry or
// its hotkey) finds none; showInFront then shows it, so there is only ever
// one window and a second request just raises it. A window still open when the
// main window goes is deleted with it.
//
// The window has no parent, as an application-owned window of its own on the
// taskbar; it deletes itself (deferred) once closed, which also clears the
// QPointer. onClosed clears the reference at once, so a request that comes
// between the close and the deletion makes a new window instead of showing
// the closing one. It does not keep the program running: closing the main
// window ends the program even while this window is open.
class HelpWindow final : public FixedWindow {
  public:
    HelpWindow();

    // Shows the window and brings it to the front, restored if minimised. On
    // its first showing it is centred on the screen, frame included;
    // afterwards it stays where the user puts it.
    void showInFront();

    // Runs when the window has accepted closing (finishClosing).
    std::function<void()> onClosed;

    // The controls with their texts, built at the first call.
    const HelpWindowControls& controls();

    // Handlers, as the controls call them.
    void onExitClicked();  // closes, as the title-bar button does
    void onHomePageLinkClicked();
    void onSupportMailLinkClicked();

    // The look of the Exit button, which the Laps window's buttons share.
    static FlatButton::Look buttonLook();

    // The two link targets.
    static QUrl homePage();
    static QUrl supportMail();

  protected:
    void buildControls() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void fillInTexts();
    void finishClosing();

    std::optional<HelpWindowControls> m_controls;
};

}  // namespace kavro
