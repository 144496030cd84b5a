#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace kavro {

// A push button drawn as a bevelled panel in its face colour.
//
// It takes the focus on a mouse press, clicks on Enter and on the release of
// Space, and clicks when the letter after "&" in its caption is typed while
// its window is active (see clickMnemonicButton). A key held down clicks it
// once, however long its repeats go on.
//
// Any mouse button held down on it lowers it. It calls onMouseDown when a
// mouse button goes down on it and onMouseUp when that button is released
// again, wherever the pointer is by then; a left-button click comes between
// the two. Releases of the other buttons go on to the window, which opens
// its menu on the right button.
class BevelButton final : public QAbstractButton {
  public:
    struct Look {
        QColor face;
        QColor caption;
        QColor shadow;
        Qt::Alignment captionAlignment{Qt::AlignCenter};
    };

    BevelButton(QWidget& parent, const Look& look);

    void setCaption(const QString& caption);
    // The character marked by the first "&" of the caption, or a null QChar.
    QChar mnemonic() const;

    void setTabStop(bool on);

    QColor faceColor() const { return m_look.face; }
    void setFaceColor(const QColor& color);
    QColor captionColor() const { return m_look.caption; }
    void setCaptionColor(const QColor& color);

    QSize sizeHint() const override { return size(); }

    std::function<void(Qt::MouseButton)> onMouseDown;
    std::function<void(Qt::MouseButton)> onMouseUp;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Whether a button other than the left one is what holds it down; the
    // toolkit tracks the left button itself.
    bool isHeldByOtherButton() const { return (m_held & ~Qt::LeftButton) != 0; }

    Look m_look;
    // The mouse buttons that went down on this button and are still held.
    Qt::MouseButtons m_held;
};

// Offers a typed character to the buttons of a window as a mnemonic: the
// first visible, enabled button whose mnemonic matches, without regard to
// case, is clicked. A letter alone or with Alt counts; the repeats of a key
// held down do not. Returns whether a button took it.
bool clickMnemonicButton(QWidget& window, const QKeyEvent& event);
// The character a key event offers as a mnemonic: a letter or digit alone or
// with Alt (Shift aside), or a printable character; null for anything else.
QChar mnemonicCharacter(const QKeyEvent& event);

}  // namespace kavro
