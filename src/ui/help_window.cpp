#include "ui/help_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QUrlQuery>
#include <utility>

#include "ui/accessible_widgets.h"
#include "ui/bgr_color.h"
#include "ui/flat_button.h"
#include "ui/pixel_font.h"
#include "ui/ui_texts.h"
#include "ui/window_placement.h"

#ifndef KAVRO_HOME_PAGE
#error "KAVRO_HOME_PAGE names the home page; the build sets it"
#endif
#ifndef KAVRO_SUPPORT_MAIL
#error "KAVRO_SUPPORT_MAIL names the support mail address; the build sets it"
#endif

namespace kavro {

namespace {

constexpr QSize kClientSize{379, 516};

constexpr QColor kVersionColor = bgrColor(0x334AA8);
constexpr QColor kHelpColor = bgrColor(0x287D64);
constexpr QColor kKeyColor = bgrColor(0x8596DA);
constexpr QColor kLinkColor = bgrColor(0xD5B4AA);
constexpr QColor kExitCaption = bgrColor(0x547CB8);

QFont labelFont(bool underlined = false) {
    QFont font = pixelFont(QStringLiteral("Times New Roman"), 17, true);
    font.setUnderline(underlined);
    return font;
}

// The desktop's colours for the roles the look names.
QColor buttonHighlightColor() { return QApplication::palette().color(QPalette::Light); }
// The Active group is named outright, so the colour does not depend on the palette's current
// group.
QColor activeCaptionColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

HelpLabel* addLabel(QWidget& window, QPoint place, const QColor& color, bool link = false) {
    auto* label = new HelpLabel(window);
    label->setFont(labelFont(link));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->move(place);
    if (link) {
        label->setCursor(Qt::PointingHandCursor);
        // Reached with Tab only: a click leaves the focus where it was.
        label->setFocusPolicy(Qt::TabFocus);
    }
    return label;
}

FlatButton* addExitButton(QWidget& window) {
    auto* button = new FlatButton(window, kHelpExitButtonCaption, HelpWindow::buttonLook());
    button->setGeometry(313, 384, 48, 25);
    return button;
}

// Opens a target with the user's default application. The desktop starts it
// on its own; whether it could is not looked at, and the window stays.
void openWithDesktop(const QUrl& target) { QDesktopServices::openUrl(target); }

}  // namespace

HelpLabel::HelpLabel(QWidget& parent) : QLabel(&parent) {
    // Plain text is set explicitly because QLabel otherwise guesses the format and could read a
    // text as markup.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void HelpLabel::setHelpText(const QString& text) {
    m_text = text;
    // The toolkit breaks lines at line feeds; a bare carriage return would
    // show as a blank.
    QString shown = text;
    // Only the shown copy is changed; helpText() still returns the carriage returns. Each one
    // becomes its own line feed, so "a\r\rb" shows an empty line between a and b.
    shown.replace(u'\r', u'\n');
    setText(shown);
    adjustSize();
}

void HelpLabel::mousePressEvent(QMouseEvent* event) {
    // A label without a handler passes the press to QLabel and never sets m_pressed, so it stays
    // ordinary text.
    if (event->button() != Qt::LeftButton || !onClick) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressed = true;
}

void HelpLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !std::exchange(m_pressed, false) || !onClick) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    if (rect().contains(event->position().toPoint())) activate();
}

void HelpLabel::activate() {
    if (!onClick) return;
    const std::function<void()> handler = onClick;
    handler();
}

void HelpLabel::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (isLink() && enter && plain && !event->isAutoRepeat()) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void HelpLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // The label is exactly as large as its text: the frame goes round it,
    // in the link's colour.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

HelpWindow::HelpWindow()
    // An ordinary window, not a dialog type, so that the window manager
    // neither keeps it above the strip's group nor leaves it off the taskbar.
    : FixedWindow(Qt::Window,
                  // The window's own font, which none of its controls uses.
                  {kHelpWindowTitle, kClientSize,
                   pixelFont(QStringLiteral(u"ＭＳ Ｐゴシック"), 15, false)}) {
    setFocusPolicy(Qt::NoFocus);
    // Closing deletes the object, so a HelpWindow must be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
}

const HelpWindowControls& HelpWindow::controls() {
    if (!m_controls) {
        m_controls = HelpWindowControls{
            .versionLabel = addLabel(*this, {41, 14}, kVersionColor),
            .hotKeysLabel = addLabel(*this, {41, 98}, kHelpColor),
            .keysLabel = addLabel(*this, {41, 204}, kKeyColor),
            .mouseLabel = addLabel(*this, {41, 364}, kHelpColor),
            .homePageLink = addLabel(*this, {41, 430}, kLinkColor, true),
            .exitButton = addExitButton(*this),
            .supportMailLink = addLabel(*this, {41, 469}, kLinkColor, true),
        };
        m_controls->homePageLink->onClick = [this] { onHomePageLinkClicked(); };
        m_controls->supportMailLink->onClick = [this] { onSupportMailLinkClicked(); };
        m_controls->exitButton->onClick = [this] { onExitClicked(); };
        setAccessibleTexts(*m_controls->homePageLink, QString(), kHomePageLinkDescription);
        setAccessibleTexts(*m_controls->supportMailLink, QString(), kSupportMailLinkDescription);
        setAccessibleTexts(*m_controls->exitButton, QString(), kHelpExitButtonDescription);
        setTabOrder(m_controls->homePageLink, m_controls->supportMailLink);
        setTabOrder(m_controls->supportMailLink, m_controls->exitButton);
        // The window keeps the focus itself when it is activated, instead of
        // the toolkit's handing it to the first link, where Enter would open
        // it.
        setFocus(Qt::OtherFocusReason);
        fillInTexts();
    }
    return *m_controls;
}

void HelpWindow::buildControls() { controls(); }

void HelpWindow::fillInTexts() {
    const HelpWindowControls& c = *m_controls;
    c.versionLabel->setHelpText(kVersionHelpText);
    c.hotKeysLabel->setHelpText(kHotKeysHelpText);
    c.keysLabel->setHelpText(kKeysHelpText);
    c.mouseLabel->setHelpText(kMouseHelpText);
    // The link shows the same URL that a click opens, whereas the mail link below shows the bare
    // address without scheme or subject.
    c.homePageLink->setHelpText(homePage().toString());
    c.supportMailLink->setHelpText(QString::fromUtf8(KAVRO_SUPPORT_MAIL));
}

FlatButton::Look HelpWindow::buttonLook() {
    return {
        kFixedWindowButtonFace,
        buttonHighlightColor(),
        pixelFont(QStringLiteral("Times New Roman"), 15, true),
        kExitCaption,
        pixelFont(QStringLiteral("Arial"), 15, false),
        activeCaptionColor(),
    };
}

QUrl HelpWindow::homePage() { return QUrl(QString::fromUtf8(KAVRO_HOME_PAGE)); }

// Setting the parts separately lets QUrl do the escaping. The result has the form
// mailto:address?Subject=text, with a space in the subject encoded as %20.
QUrl HelpWindow::supportMail() {
    QUrl target;
    target.setScheme(QStringLiteral("mailto"));
    target.setPath(QString::fromUtf8(KAVRO_SUPPORT_MAIL));
    QUrlQuery subject;
    subject.addQueryItem(QStringLiteral("Subject"), kSupportMailSubject);
    target.setQuery(subject);
    return target;
}

void HelpWindow::showInFront() { bringToFront(*this); }

void HelpWindow::onExitClicked() { close(); }

void HelpWindow::onHomePageLinkClicked() { openWithDesktop(homePage()); }

void HelpWindow::onSupportMailLinkClicked() { openWithDesktop(supportMail()); }

// Exit, Escape and the title-bar button all arrive here, so onClosed needs no call in the
// individual handlers. The event is accepted before the callback runs, so the owner drops its
// reference only to a window that is really closing.
void HelpWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    finishClosing();
}

void HelpWindow::finishClosing() {
    // The window itself is freed once the current event has been handled
    // (WA_DeleteOnClose); the reference goes now.
    if (onClosed) onClosed();
}

}  // namespace kavro
