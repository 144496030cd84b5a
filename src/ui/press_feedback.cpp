/*
 * Gives the four strip buttons their pressed look by storing a down and an up callback in each.
 * Going down writes a held colour, and coming up writes a fixed resting constant, so no earlier
 * colour is remembered between the two.
 */
#include "ui/press_feedback.h"

#include "ui/bevel_button.h"
#include "ui/bgr_color.h"
#include "ui/strip_widgets.h"

namespace kavro {

namespace {

constexpr QColor kHeldCaption = bgrColor(0x0000FF);  // red
// The lowest byte is red, as in the colour above: this is red 0xF5, green 0xE4, blue 0xCF.
constexpr QColor kHeldFace = bgrColor(0xCFE4F5);

// The closures capture the bare pointer, so the button must outlive any call to them. The mouse
// button they are told of is dropped.
void bindFeedback(BevelButton* button, void (*down)(BevelButton&), void (*up)(BevelButton&)) {
    button->onMouseDown = [button, down](Qt::MouseButton) { down(*button); };
    button->onMouseUp = [button, up](Qt::MouseButton) { up(*button); };
}

}  // namespace

void onStartButtonPressed(BevelButton& button) { button.setCaptionColor(kHeldCaption); }
void onStartButtonReleased(BevelButton& button) { button.setCaptionColor(kBigButtonCaption); }
void onStopButtonPressed(BevelButton& button) { button.setCaptionColor(kHeldCaption); }
void onStopButtonReleased(BevelButton& button) { button.setCaptionColor(kBigButtonCaption); }
void onClearButtonPressed(BevelButton& button) { button.setFaceColor(kHeldFace); }
void onClearButtonReleased(BevelButton& button) { button.setFaceColor(kSmallButtonFace); }
void onRestartButtonPressed(BevelButton& button) { button.setFaceColor(kHeldFace); }
void onRestartButtonReleased(BevelButton& button) { button.setFaceColor(kSmallButtonFace); }

void bindPressFeedback(const StripWidgets& strip) {
    bindFeedback(strip.startButton, onStartButtonPressed, onStartButtonReleased);
    bindFeedback(strip.stopButton, onStopButtonPressed, onStopButtonReleased);
    bindFeedback(strip.clearButton, onClearButtonPressed, onClearButtonReleased);
    bindFeedback(strip.restartButton, onRestartButtonPressed, onRestartButtonReleased);
}

}  // namespace kavro
