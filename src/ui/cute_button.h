#pragma once

#include <QAbstractButton>
#include <QColor>

class QKeyEvent;

namespace kavro {

// A push button drawn as a bevelled panel in its face colour.
//
// It takes the focus on a mouse press, clicks on Enter and on the release of
// Space, and clicks when the letter after "&" in its caption is typed while
// its window is active (see ClickMnemonicButton).
class TCuteButton final : public QAbstractButton {
public:
    struct Look {
        QColor face;
        QColor caption;
        QColor shadow;
        Qt::Alignment captionAlignment{Qt::AlignCenter};
    };

    TCuteButton(QWidget& parent, const Look& look);

    void SetCaption(const QString& caption);
    // The character marked by the first "&" of the caption, or a null QChar.
    QChar Mnemonic() const;

    void SetTabStop(bool on);

    QColor FaceColor() const { return m_look.face; }
    void SetFaceColor(const QColor& color);
    QColor CaptionColor() const { return m_look.caption; }
    void SetCaptionColor(const QColor& color);

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Look m_look;
};

// Offers a typed character to the buttons of a window as a mnemonic: the
// first visible, enabled button whose mnemonic matches, without regard to
// case, is clicked. A letter alone or with Alt counts. Returns whether a
// button took it.
bool ClickMnemonicButton(QWidget& window, const QKeyEvent& event);

}  // namespace kavro
