/*
 * Gives each entry of the menu its size and look by passing every handler on to a few shared
 * helpers. Measuring picks one of two fixed sizes; drawing picks one of three looks: a plain
 * caption, a caption with a check mark, or a groove. A change to a helper therefore reaches all
 * entries of that kind at once. The helpers keep nothing between calls, but they leave the
 * surface's brush colour, and after a groove its pen colour, changed.
 */
#include "ui/strip_menu_items.h"

#include <QAction>

#include "ui/bgr_color.h"

namespace kavro {

namespace {

// Blue is the high byte here: blue FF, green B3, red B3 give the light blue.
constexpr QColor kEntryFill = BgrColor(0xFFB3B3);
// The dark line lies above the light one, which makes the groove look sunken.
constexpr QColor kGrooveUpper = BgrColor(0x1A9185);
constexpr QColor kGrooveLower = BgrColor(0xA7EFE8);
constexpr int kEntryWidth = 60;
constexpr int kCommandHeight = 25;
constexpr int kSeparatorHeight = 10;
// Captions start at this column of the surface, whatever the entry's own
// left edge; the check mark keeps to the entry.
constexpr int kCaptionLeft = 15;

// Overwrites whatever size came in. The caption is not measured, so a longer text does not ask for
// a wider entry.
void MeasureCommand(int& Width, int& Height) {
    Width = kEntryWidth;
    Height = kCommandHeight;
}

void MeasureSeparator(int& Width, int& Height) {
    Width = kEntryWidth;
    Height = kSeparatorHeight;
}

// R is a copy, so moving its left edge leaves the caller's rectangle as it was.
void DrawCaption(const QAction& Sender, TCanvas& ACanvas, TRect R) {
    R.Left = kCaptionLeft;
    ACanvas.TextRect(R, Sender.text());
}

void DrawCommand(const QAction& Sender, TCanvas& ACanvas, const TRect& ARect) {
    ACanvas.BrushColor = kEntryFill;
    // The fill covers the whole rectangle, so it must come before the caption, which it would
    // otherwise paint over.
    ACanvas.FillRect(ARect);
    DrawCaption(Sender, ACanvas, ARect);
}

// The mark is a narrow box at the entry's left end, its right edge fixed
// against the entry's right edge: 67 pixels in from it.
void DrawCheckable(const QAction& Sender, TCanvas& ACanvas, const TRect& ARect) {
    ACanvas.BrushColor = kEntryFill;
    ACanvas.FillRect(ARect);
    // Drawn between the fill and the caption, so the caption lies on top where the two meet. The
    // box grows with the entry: in a rectangle from 0 to 80 across and 25 high it runs from 2 to
    // 13 and is 9 high.
    if (Sender.isChecked())
        ACanvas.Rectangle({ARect.Left + 2, ARect.Top + 8, ARect.Right - 67, ARect.Bottom - 8});
    DrawCaption(Sender, ACanvas, ARect);
}

// A groove two pixels high across the middle, inset one pixel at each end.
void DrawSeparator(TCanvas& ACanvas, const TRect& ARect) {
    ACanvas.BrushColor = kEntryFill;
    ACanvas.FillRect(ARect);
    // With Top 40 and Bottom 50 the middle is 45, so the dark line is drawn at 45 and the light
    // one at 46.
    const int middle = ARect.Top + (ARect.Bottom - ARect.Top) / 2;
    ACanvas.PenColor = kGrooveUpper;
    ACanvas.MoveTo(ARect.Left + 1, middle);
    ACanvas.LineTo(ARect.Right - 1, middle);
    ACanvas.PenColor = kGrooveLower;
    ACanvas.MoveTo(ARect.Left + 1, middle + 1);
    ACanvas.LineTo(ARect.Right - 1, middle + 1);
}

}  // namespace

void Key1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) { MeasureCommand(Width, Height); }
// The mark follows the action's checked state as it is at the moment of drawing; no copy of it is
// kept here.
void Key1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCheckable(Sender, ACanvas, ARect);
}

void Help1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) {
    MeasureCommand(Width, Height);
}
// The checked state is not looked at, so making this action checkable would show no mark unless it
// is drawn with DrawCheckable instead.
void Help1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCommand(Sender, ACanvas, ARect);
}

void N1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) { MeasureSeparator(Width, Height); }
// The action is left out, so a text set on a separator would not appear.
void N1DrawItem(QAction&, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawSeparator(ACanvas, ARect);
}

void sec1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) { MeasureCommand(Width, Height); }
void sec1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCheckable(Sender, ACanvas, ARect);
}

void N2MeasureItem(QAction&, TCanvas&, int& Width, int& Height) { MeasureSeparator(Width, Height); }
void N2DrawItem(QAction&, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawSeparator(ACanvas, ARect);
}

void StartMeasureItem(QAction&, TCanvas&, int& Width, int& Height) {
    MeasureCommand(Width, Height);
}
void StartDrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCommand(Sender, ACanvas, ARect);
}

void Stop1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) {
    MeasureCommand(Width, Height);
}
void Stop1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCommand(Sender, ACanvas, ARect);
}

void Clear1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) {
    MeasureCommand(Width, Height);
}
void Clear1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCommand(Sender, ACanvas, ARect);
}

void Restart1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) {
    MeasureCommand(Width, Height);
}
void Restart1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCommand(Sender, ACanvas, ARect);
}

void N3MeasureItem(QAction&, TCanvas&, int& Width, int& Height) { MeasureSeparator(Width, Height); }
void N3DrawItem(QAction&, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawSeparator(ACanvas, ARect);
}

void ClipHint1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) {
    MeasureCommand(Width, Height);
}
void ClipHint1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCheckable(Sender, ACanvas, ARect);
}

// This separator comes before N4 in the menu; the numbers do not follow the order of the entries.
void N5MeasureItem(QAction&, TCanvas&, int& Width, int& Height) { MeasureSeparator(Width, Height); }
void N5DrawItem(QAction&, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawSeparator(ACanvas, ARect);
}

void Clipboad1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) {
    MeasureCommand(Width, Height);
}
void Clipboad1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCheckable(Sender, ACanvas, ARect);
}

void sub1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) { MeasureCommand(Width, Height); }
void sub1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCheckable(Sender, ACanvas, ARect);
}

void N4MeasureItem(QAction&, TCanvas&, int& Width, int& Height) { MeasureSeparator(Width, Height); }
void N4DrawItem(QAction&, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawSeparator(ACanvas, ARect);
}

void Setup1MeasureItem(QAction&, TCanvas&, int& Width, int& Height) {
    MeasureCommand(Width, Height);
}
// Unlike the three commands above it, this one shows no mark.
void Setup1DrawItem(QAction& Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
    DrawCommand(Sender, ACanvas, ARect);
}

}  // namespace kavro
