#include "ui/press_feedback.h"

#include "ui/bgr_color.h"
#include "ui/cute_button.h"
#include "ui/strip_widgets.h"

namespace kavro {

namespace {

constexpr QColor kHeldCaption = BgrColor(0x0000FF);  // red
constexpr QColor kRestingCaption = BgrColor(0xCFEDC7);
constexpr QColor kHeldFace = BgrColor(0xCFE4F5);
constexpr QColor kRestingFace = BgrColor(0x66997E);

void Bind(TCuteButton* button, void (*down)(TCuteButton&), void (*up)(TCuteButton&)) {
    button->OnMouseDown = [button, down](Qt::MouseButton) { down(*button); };
    button->OnMouseUp = [button, up](Qt::MouseButton) { up(*button); };
}

}  // namespace

void CuteButton1MouseDown(TCuteButton& Sender) { Sender.SetCaptionColor(kHeldCaption); }
void CuteButton1MouseUp(TCuteButton& Sender) { Sender.SetCaptionColor(kRestingCaption); }
void CuteButton2MouseDown(TCuteButton& Sender) { Sender.SetCaptionColor(kHeldCaption); }
void CuteButton2MouseUp(TCuteButton& Sender) { Sender.SetCaptionColor(kRestingCaption); }
void CuteButton3MouseDown(TCuteButton& Sender) { Sender.SetFaceColor(kHeldFace); }
void CuteButton3MouseUp(TCuteButton& Sender) { Sender.SetFaceColor(kRestingFace); }
void CuteButton4MouseDown(TCuteButton& Sender) { Sender.SetFaceColor(kHeldFace); }
void CuteButton4MouseUp(TCuteButton& Sender) { Sender.SetFaceColor(kRestingFace); }

void BindPressFeedback(const StripWidgets& strip) {
    Bind(strip.CuteButton1, CuteButton1MouseDown, CuteButton1MouseUp);
    Bind(strip.CuteButton2, CuteButton2MouseDown, CuteButton2MouseUp);
    Bind(strip.CuteButton3, CuteButton3MouseDown, CuteButton3MouseUp);
    Bind(strip.CuteButton4, CuteButton4MouseDown, CuteButton4MouseUp);
}

}  // namespace kavro
