#pragma once

namespace kavro {

class BevelButton;
struct StripWidgets;

// The colour feedback of the strip's buttons while a mouse button is held on
// them, whichever mouse button it is. Keys click the buttons without it.
// The big buttons' captions turn red; the small ones' faces turn pale, which
// also shows their Key-mode letters, drawn in the resting face colour.
void onStartButtonPressed(BevelButton& button);
void onStartButtonReleased(BevelButton& button);
void onStopButtonPressed(BevelButton& button);
void onStopButtonReleased(BevelButton& button);
void onClearButtonPressed(BevelButton& button);
void onClearButtonReleased(BevelButton& button);
void onRestartButtonPressed(BevelButton& button);
void onRestartButtonReleased(BevelButton& button);

// Binds the handlers above to the four buttons' onMouseDown and onMouseUp.
void bindPressFeedback(const StripWidgets& strip);

}  // namespace kavro
