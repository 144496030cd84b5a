#include "ui/press_feedback.h"

#include "ui/bevel_button.h"
#include "ui/bgr_color.h"
#include "ui/strip_widgets.h"

namespace kavro {

namespace {

constexpr QColor kHeldCaption = bgrColor(0x0000FF);  // red
constexpr QColor kRestingCaption = bgrColor(0xCFEDC7);
constexpr QColor kHeldFace = bgrColor(0xCFE4F5);
constexpr QColor kRestingFace = bgrColor(0x66997E);

void bindFeedback(BevelButton* button, void (*down)(BevelButton&), void (*up)(BevelButton&)) {
    button->onMouseDown = [button, down](Qt::MouseButton) { down(*button); };
    button->onMouseUp = [button, up](Qt::MouseButton) { up(*button); };
}

}  // namespace

void onStartButtonPressed(BevelButton& sender) { sender.setCaptionColor(kHeldCaption); }
void onStartButtonReleased(BevelButton& sender) { sender.setCaptionColor(kRestingCaption); }
void onStopButtonPressed(BevelButton& sender) { sender.setCaptionColor(kHeldCaption); }
void onStopButtonReleased(BevelButton& sender) { sender.setCaptionColor(kRestingCaption); }
void onClearButtonPressed(BevelButton& sender) { sender.setFaceColor(kHeldFace); }
void onClearButtonReleased(BevelButton& sender) { sender.setFaceColor(kRestingFace); }
void onRestartButtonPressed(BevelButton& sender) { sender.setFaceColor(kHeldFace); }
void onRestartButtonReleased(BevelButton& sender) { sender.setFaceColor(kRestingFace); }

void bindPressFeedback(const StripWidgets& strip) {
    bindFeedback(strip.startButton, onStartButtonPressed, onStartButtonReleased);
    bindFeedback(strip.stopButton, onStopButtonPressed, onStopButtonReleased);
    bindFeedback(strip.clearButton, onClearButtonPressed, onClearButtonReleased);
    bindFeedback(strip.restartButton, onRestartButtonPressed, onRestartButtonReleased);
}

}  // namespace kavro
