#pragma once

#include <array>

class QWidget;

namespace kavro {

class BevelButton;
class StripLabel;

// The controls of the strip, owned by the window they were built on.
struct StripWidgets {
    BevelButton* startButton;    // start
    BevelButton* stopButton;     // stop
    BevelButton* clearButton;    // clear
    BevelButton* restartButton;  // restart
    StripLabel* timeLabel;       // time display
    StripLabel* keyModeMark;     // Key-mode mark
    StripLabel* secModeMark;     // seconds mark
    StripLabel* wordSquare;      // word indicator square
    StripLabel* clipHintBar;     // clipboard match bar

    // In focus (Tab) order.
    std::array<BevelButton*, 4> buttons() const {
        return {startButton, stopButton, clearButton, restartButton};
    }
};

// Builds the strip's buttons and labels on the window at their places.
StripWidgets buildStrip(QWidget& window);

}  // namespace kavro
