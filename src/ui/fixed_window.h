#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

#include "ui/bgr_color.h"

class QEvent;

namespace kavro {

// The colours the fixed windows share: their background, which their labels
// show as well, and the face of their flat buttons.
inline constexpr QColor kFixedWindowBackground = bgrColor(0xE4EDEF);
inline constexpr QColor kFixedWindowButtonFace = bgrColor(0xAEC8E1);

// A window of fixed size beside the strip, as the Option dialog and the Help
// window are. It is made hidden, with its look set but without its controls:
// they are built the first time they are asked for, at the latest just before
// the window first shows, so that a window which is never opened costs next to
// nothing. The first showing centres it on the screen, frame included; after
// that it stays where the user puts it. Plain Escape closes it, and it never
// keeps the program running. Its frame has a title bar with the close box
// only: nothing to minimise, maximise or resize.
class FixedWindow : public QWidget {
  public:
    struct Look {
        QString title;
        QSize clientSize;
        QFont font;  // what controls without a font of their own show
    };

    void setVisible(bool visible) override;

  protected:
    // type: Qt::Window or Qt::Dialog.
    FixedWindow(Qt::WindowType type, const Look& look);

    // Builds the controls once; every later call does nothing.
    virtual void buildControls() = 0;

    static bool isPlainEscape(const QEvent& event);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool m_placed{false};
};

}  // namespace kavro
