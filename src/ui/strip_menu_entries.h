#pragma once

#include "ui/canvas.h"

class QAction;

namespace kavro {

// The measuring and drawing handlers of the strip menu's entries, one pair
// per entry, top to bottom. Every entry asks for a width of 60; commands are
// 25 high and separators 10. Each drawing handler paints the whole of rect
// in the menu's light blue and never looks at selected: the highlighted entry
// shows only through the text colour the menu sets on the surface.

void measureKeyModeEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawKeyModeEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureHelpEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawHelpEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterHelp(QAction& entry, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterHelp(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureSecModeEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawSecModeEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterSecMode(QAction& entry, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterSecMode(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureStartEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawStartEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureStopEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawStopEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureClearEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawClearEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureRestartEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawRestartEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterRestart(QAction& entry, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterRestart(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureClipHintEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawClipHintEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterClipHint(QAction& entry, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterClipHint(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureClipboardEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawClipboardEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureSubwordEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawSubwordEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterSubword(QAction& entry, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterSubword(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);
void measureOptionEntry(QAction& entry, Canvas& canvas, int& width, int& height);
void drawOptionEntry(QAction& entry, Canvas& canvas, const Rect& rect, bool selected);

}  // namespace kavro
