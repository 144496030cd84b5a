#include "ui/bevel_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kavro {

BevelButton::BevelButton(QWidget& parent, const Look& look)
    : QAbstractButton(&parent), m_look(look) {
    setFocusPolicy(Qt::StrongFocus);
}

void BevelButton::setCaption(const QString& caption) {
    setText(caption);
    // The window's own mnemonic rule below replaces the toolkit's Alt+letter
    // shortcut, which would otherwise fire a second time.
    setShortcut(QKeySequence());
}

QChar BevelButton::mnemonic() const {
    const QString caption = text();
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1];
        ++i;  // "&&" is a literal ampersand.
    }
    return {};
}

void BevelButton::setTabStop(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }

void BevelButton::setFaceColor(const QColor& color) {
    m_look.face = color;
    repaint();
}

void BevelButton::setCaptionColor(const QColor& color) {
    m_look.caption = color;
    repaint();
}

void BevelButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, m_look.face);

    // Held down, the bevel is lowered: its light and dark edges swap.
    const QColor highlight = palette().color(QPalette::Light);
    const bool held = isDown();
    const QColor upperLeft = held ? m_look.shadow : highlight;
    const QColor lowerRight = held ? highlight : m_look.shadow;
    painter.setPen(upperLeft);
    painter.drawLine(face.topLeft(), face.topRight());
    painter.drawLine(face.topLeft(), face.bottomLeft());
    painter.setPen(lowerRight);
    painter.drawLine(face.bottomLeft(), face.bottomRight());
    painter.drawLine(face.topRight(), face.bottomRight());

    QRect captionBox = face.adjusted(1, 1, -1, -1);
    if (held) captionBox.translate(1, 1);
    painter.setFont(font());
    painter.setPen(m_look.caption);
    painter.drawText(
        captionBox,
        static_cast<int>(m_look.captionAlignment) | Qt::TextSingleLine | Qt::TextShowMnemonic,
        text());
}

void BevelButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // A held key clicks once. Each command moves the focus to the button
        // of the next one, so the key's repeats would otherwise go on to
        // start and stop the watch by turns for as long as it is held. Space
        // needs no such care: the toolkit clicks on its release alone.
        if (!event->isAutoRepeat()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void BevelButton::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
    } else {
        // The toolkit lowers a button for the left mouse button only.
        setDown(true);
        event->accept();
    }
    m_held |= button;
    if (onMouseDown) onMouseDown(button);
}

void BevelButton::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);  // clicks if the pointer is still over it
    } else {
        if (!(m_held & Qt::LeftButton)) setDown(false);
        // Not taken, so the window sees the release and opens its menu.
        event->ignore();
    }
    if (!(m_held & button)) return;
    m_held &= ~button;
    if (onMouseUp) onMouseUp(button);
}

void BevelButton::mouseMoveEvent(QMouseEvent* event) {
    if (!isHeldByOtherButton() || (m_held & Qt::LeftButton)) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // Held by another button it pops up and down as the pointer leaves and
    // comes back, as it does for the left one.
    const bool over = hitButton(event->position().toPoint());
    if (over != isDown()) setDown(over);
    event->accept();
}

QChar mnemonicCharacter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier) return {};
    // With Alt held some keyboard maps give no text; the key code still names
    // the letter.
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key);
    const QString text = event.text();
    return text.size() == 1 && text[0].isPrint() ? text[0] : QChar();
}

bool clickMnemonicButton(QWidget& window, const QKeyEvent& event) {
    if (event.isAutoRepeat()) return false;
    const QChar typed = mnemonicCharacter(event);
    if (typed.isNull()) return false;
    for (BevelButton* button : window.findChildren<BevelButton*>()) {
        const QChar mnemonic = button->mnemonic();
        if (mnemonic.isNull() || mnemonic.toCaseFolded() != typed.toCaseFolded()) continue;
        if (!button->isVisible() || !button->isEnabled()) continue;
        button->click();
        return true;
    }
    return false;
}

}  // namespace kavro
