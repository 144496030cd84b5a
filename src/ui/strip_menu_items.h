#pragma once

#include "ui/canvas.h"

class QAction;

namespace kavro {

// The measuring and drawing handlers of the strip menu's entries, one pair
// per entry, top to bottom. Every entry asks for a width of 60; commands are
// 25 high and separators 10. Each drawing handler paints the whole of ARect
// in the menu's light blue and never looks at Selected: the highlighted entry
// shows only through the text colour the menu sets on the surface.

void Key1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void Key1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void Help1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void Help1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void N1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void N1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void sec1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void sec1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void N2MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void N2DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void StartMeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void StartDrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void Stop1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void Stop1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void Clear1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void Clear1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void Restart1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void Restart1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void N3MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void N3DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void ClipHint1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void ClipHint1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void N5MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void N5DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void Clipboad1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void Clipboad1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void sub1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void sub1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void N4MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void N4DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
void Setup1MeasureItem(QAction& Sender, TCanvas& ACanvas, int& Width, int& Height);
void Setup1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);

}  // namespace kavro
