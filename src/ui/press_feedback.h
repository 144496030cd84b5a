#pragma once

namespace kavro {

class TCuteButton;
struct StripWidgets;

// The colour feedback of the strip's buttons while a mouse button is held on
// them, whichever mouse button it is. Keys click the buttons without it.
// The big buttons' captions turn red; the small ones' faces turn pale, which
// also shows their Key-mode letters, drawn in the resting face colour.
void CuteButton1MouseDown(TCuteButton& Sender);
void CuteButton1MouseUp(TCuteButton& Sender);
void CuteButton2MouseDown(TCuteButton& Sender);
void CuteButton2MouseUp(TCuteButton& Sender);
void CuteButton3MouseDown(TCuteButton& Sender);
void CuteButton3MouseUp(TCuteButton& Sender);
void CuteButton4MouseDown(TCuteButton& Sender);
void CuteButton4MouseUp(TCuteButton& Sender);

// Binds the handlers above to the four buttons' OnMouseDown and OnMouseUp.
void BindPressFeedback(const StripWidgets& strip);

}  // namespace kavro
