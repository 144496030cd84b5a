#pragma once

#include <array>

class QWidget;

namespace kavro {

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
