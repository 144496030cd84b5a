#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

namespace kavro {

// A flat button. A click of the mouse never takes the focus, so a window
// built only of these and labels leaves Enter and Space with nothing to act on
// until the user tabs to one; then Enter and Space click it, and a dotted
// frame inside its face shows where the focus is.
//
// Its face is filled with `color`, or `pressedColor` while the left button is
// held after a press on it and the pointer is over it. The caption is drawn
// centred on one line, "&" as an ordinary character, in `font` and
// `fontColor`, or in `activeFont` and `activeFontColor` while the pointer is
// over it. onClick runs when the left button is released over the button
// after a press on it; it may close or destroy the button's window.
class FlatButton final : public QWidget {
  public:
    struct Look {
        QColor color;
        QColor pressedColor;
        QFont font;
        QColor fontColor;
        QFont activeFont;
        QColor activeFontColor;
    };

    FlatButton(QWidget& parent, const QString& caption, const Look& look);

    QString caption() const;

    // What a release over the button does: runs onClick. The handler may
    // close or destroy the button's window.
    void click();

    std::function<void()> onClick;

    QSize sizeHint() const override { return size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setHot(bool hot);

    QString m_caption;
    Look m_look;
    // The pointer is over the button.
    bool m_hot{false};
    // The left button went down on the button and is still held.
    bool m_held{false};
};

}  // namespace kavro
