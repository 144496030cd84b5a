/*
 * Sizes and paints the strip menu's entries, with a measure and a draw function for each that pass
 * the work to a few shared helpers. Painting fills the whole rectangle first, then adds the check
 * mark, the caption or the groove on top. Nothing is kept between calls: captions and marks are
 * read from the action at each paint.
 */
#include "ui/strip_menu_entries.h"

#include <QAction>

#include "ui/bgr_color.h"

namespace kavro {

namespace {

constexpr QColor kEntryFill = bgrColor(0xFFB3B3);
// The darker line lies above the lighter one, which makes the groove look sunken.
constexpr QColor kGrooveUpper = bgrColor(0x1A9185);
constexpr QColor kGrooveLower = bgrColor(0xA7EFE8);
// The menu adds its 12 pixel margin to this, so an entry asks for 72 in all. The check mark's
// width depends on that sum.
constexpr int kEntryWidth = 60;
constexpr int kCommandHeight = 25;
constexpr int kSeparatorHeight = 10;
// Captions start at this column of the surface, whatever the entry's own
// left edge; the check mark keeps to the entry.
constexpr int kCaptionLeft = 15;

// The size proposed for the caption is overwritten, so a longer caption doesn't widen the menu.
void measureCommand(int& width, int& height) {
    width = kEntryWidth;
    height = kCommandHeight;
}

void measureSeparator(int& width, int& height) {
    width = kEntryWidth;
    height = kSeparatorHeight;
}

// The rectangle is taken by value so that its left edge can be moved without touching the
// caller's. The text colour is left as the surface brings it, which is how a highlighted entry
// stands out.
void drawCaption(const QAction& entry, Canvas& canvas, Rect captionRect) {
    captionRect.left = kCaptionLeft;
    canvas.drawText(captionRect, entry.text());
}

// The fill replaces the highlight brush the surface arrives with, so the background is the same
// whether or not the entry is selected. It must come before the caption, or it would cover it.
void drawCommand(const QAction& entry, Canvas& canvas, const Rect& rect) {
    canvas.brushColor = kEntryFill;
    canvas.fillRect(rect);
    drawCaption(entry, canvas, rect);
}

// The mark is a narrow box at the entry's left end, its right edge fixed
// against the entry's right edge: 67 pixels in from it.
void drawCheckable(const QAction& entry, Canvas& canvas, const Rect& rect) {
    canvas.brushColor = kEntryFill;
    canvas.fillRect(rect);
    // With a rectangle from 1 to 73 across, the box runs from 3 to 6. It is always 69 narrower
    // than the entry, so an entry of 69 or less would leave it no width.
    if (entry.isChecked())
        canvas.drawRectangle({rect.left + 2, rect.top + 8, rect.right - 67, rect.bottom - 8});
    drawCaption(entry, canvas, rect);
}

// A groove two pixels high across the middle, inset one pixel at each end.
void drawSeparator(Canvas& canvas, const Rect& rect) {
    canvas.brushColor = kEntryFill;
    canvas.fillRect(rect);
    // For a rectangle from 100 down to 110 the middle is 105, so the two lines lie at 105 and 106.
    const int middle = rect.top + (rect.bottom - rect.top) / 2;
    canvas.penColor = kGrooveUpper;
    canvas.moveTo(rect.left + 1, middle);
    canvas.lineTo(rect.right - 1, middle);
    canvas.penColor = kGrooveLower;
    canvas.moveTo(rect.left + 1, middle + 1);
    canvas.lineTo(rect.right - 1, middle + 1);
}

}  // namespace

void measureKeyModeEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
// Entries created as checkable need this helper; the plain one would never show their mark.
void drawKeyModeEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCheckable(entry, canvas, rect);
}

void measureHelpEntry(QAction&, Canvas&, int& width, int& height) { measureCommand(width, height); }
void drawHelpEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCommand(entry, canvas, rect);
}

void measureSeparatorAfterHelp(QAction&, Canvas&, int& width, int& height) {
    measureSeparator(width, height);
}
// The action goes unused, since a separator has neither caption nor mark to read.
void drawSeparatorAfterHelp(QAction&, Canvas& canvas, const Rect& rect, bool) {
    drawSeparator(canvas, rect);
}

void measureSecModeEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
void drawSecModeEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCheckable(entry, canvas, rect);
}

void measureSeparatorAfterSecMode(QAction&, Canvas&, int& width, int& height) {
    measureSeparator(width, height);
}
void drawSeparatorAfterSecMode(QAction&, Canvas& canvas, const Rect& rect, bool) {
    drawSeparator(canvas, rect);
}

void measureStartEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
// The selected flag is ignored here as in the other draw functions: the surface already carries
// the matching text colour.
void drawStartEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCommand(entry, canvas, rect);
}

void measureStopEntry(QAction&, Canvas&, int& width, int& height) { measureCommand(width, height); }
void drawStopEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCommand(entry, canvas, rect);
}

void measureClearEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
void drawClearEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCommand(entry, canvas, rect);
}

void measureRestartEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
void drawRestartEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCommand(entry, canvas, rect);
}

void measureSeparatorAfterRestart(QAction&, Canvas&, int& width, int& height) {
    measureSeparator(width, height);
}
void drawSeparatorAfterRestart(QAction&, Canvas& canvas, const Rect& rect, bool) {
    drawSeparator(canvas, rect);
}

void measureClipHintEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
// The mark is read during the paint, so a mode changed while the menu was closed shows when it
// next opens.
void drawClipHintEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCheckable(entry, canvas, rect);
}

void measureSeparatorAfterClipHint(QAction&, Canvas&, int& width, int& height) {
    measureSeparator(width, height);
}
void drawSeparatorAfterClipHint(QAction&, Canvas& canvas, const Rect& rect, bool) {
    drawSeparator(canvas, rect);
}

void measureClipboardEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
void drawClipboardEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCheckable(entry, canvas, rect);
}

void measureSubwordEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
void drawSubwordEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCheckable(entry, canvas, rect);
}

void measureSeparatorAfterSubword(QAction&, Canvas&, int& width, int& height) {
    measureSeparator(width, height);
}
void drawSeparatorAfterSubword(QAction&, Canvas& canvas, const Rect& rect, bool) {
    drawSeparator(canvas, rect);
}

// With this last entry the column comes to 325 pixels inside the frame: eleven captioned entries
// of 25 and five separators of 10.
void measureOptionEntry(QAction&, Canvas&, int& width, int& height) {
    measureCommand(width, height);
}
void drawOptionEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool) {
    drawCommand(entry, canvas, rect);
}

}  // namespace kavro
