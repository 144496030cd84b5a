#pragma once

#include <array>

class QWidget;

namespace kavro {

class TCuteButton;
class TStripLabel;

// The controls of the strip, owned by the window they were built on.
struct StripWidgets {
    TCuteButton* CuteButton1;  // start
    TCuteButton* CuteButton2;  // stop
    TCuteButton* CuteButton3;  // clear
    TCuteButton* CuteButton4;  // restart
    TStripLabel* Label1;       // time display
    TStripLabel* Label2;       // Key-mode mark
    TStripLabel* Label3;       // seconds mark
    TStripLabel* Label4;       // word indicator square
    TStripLabel* Label5;       // clipboard match bar

    // In focus (Tab) order.
    std::array<TCuteButton*, 4> Buttons() const {
        return {CuteButton1, CuteButton2, CuteButton3, CuteButton4};
    }
};

// Builds the strip's buttons and labels on the window at their places.
StripWidgets BuildStrip(QWidget& window);

}  // namespace kavro
