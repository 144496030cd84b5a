#pragma once

#include "ui/canvas.h"

class QAction;

namespace kavro {

// The measuring and drawing handlers of the strip menu's entries, one pair
// per entry, top to bottom. Every entry asks for a width of 60; commands are
// 25 high and separators 10. Each drawing handler paints the whole of ARect
// in the menu's light blue and never looks at Selected: the highlighted entry
// shows only through the text colour the menu sets on the surface.

void measureKeyModeEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawKeyModeEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureHelpEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawHelpEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterHelp(QAction& sender, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterHelp(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureSecModeEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawSecModeEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterSecMode(QAction& sender, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterSecMode(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureStartEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawStartEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureStopEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawStopEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureClearEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawClearEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureRestartEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawRestartEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterRestart(QAction& sender, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterRestart(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureClipHintEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawClipHintEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterClipHint(QAction& sender, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterClipHint(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureClipboardEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawClipboardEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureSubwordEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawSubwordEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureSeparatorAfterSubword(QAction& sender, Canvas& canvas, int& width, int& height);
void drawSeparatorAfterSubword(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);
void measureOptionEntry(QAction& sender, Canvas& canvas, int& width, int& height);
void drawOptionEntry(QAction& sender, Canvas& canvas, const Rect& rect, bool selected);

}  // namespace kavro
