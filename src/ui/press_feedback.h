#pragma once

namespace kavro {

class BevelButton;
struct StripWidgets;

// The colour feedback of the strip's buttons while a mouse button is held on
// them, whichever mouse button it is. Keys click the buttons without it.
// The big buttons' captions turn red; the small ones' faces turn pale, which
// also shows their Key-mode letters, drawn in the resting face colour.
void onStartButtonPressed(BevelButton& sender);
void onStartButtonReleased(BevelButton& sender);
void onStopButtonPressed(BevelButton& sender);
void onStopButtonReleased(BevelButton& sender);
void onClearButtonPressed(BevelButton& sender);
void onClearButtonReleased(BevelButton& sender);
void onRestartButtonPressed(BevelButton& sender);
void onRestartButtonReleased(BevelButton& sender);

// Binds the handlers above to the four buttons' OnMouseDown and OnMouseUp.
void bindPressFeedback(const StripWidgets& strip);

}  // namespace kavro
