#pragma once

#include <QColor>
#include <array>

#include "ui/bgr_color.h"

class QWidget;

namespace kavro {

// The colours the buttons rest in, to which the press feedback returns them:
// the captions of the two big buttons and the faces of the two small ones.
inline constexpr QColor kBigButtonCaption = bgrColor(0xCFEDC7);
inline constexpr QColor kSmallButtonFace = bgrColor(0x66997E);

class BevelButton;
class StripLabel;

// The controls of the strip, owned by the window they were built on.
struct StripWidgets {
    BevelButton* startButton;
    BevelButton* stopButton;
    BevelButton* clearButton;
    BevelButton* restartButton;
    StripLabel* timeLabel;
    StripLabel* keyModeMark;
    StripLabel* secModeMark;
    // Its colour tells which word was placed last.
    StripLabel* wordSquare;
    // Above the word square; its colour tells whether the clipboard holds
    // one of the words.
    StripLabel* clipHintBar;

    // In focus (Tab) order.
    std::array<BevelButton*, 4> buttons() const {
        return {startButton, stopButton, clearButton, restartButton};
    }
};

// Builds the strip's buttons and labels on the window at their places.
StripWidgets buildStrip(QWidget& window);

}  // namespace kavro
