#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace kavro {

class FlatButton;
class HotKeyField;
class StripLabel;

// The controls the fixed dialogs share, as the Option dialog lays them out.

// Times New Roman at a pixel height.
QFont dialogTextFont(int pixelHeight, bool bold = false);

// A caption on the window's background, as high as its font's line.
StripLabel* addDialogLabel(QWidget& parent, QRect place, const QString& caption, const QFont& font,
                           const QColor& textColor);

// A field that records a key combination, written in the desktop's text
// colour whatever its parent's.
HotKeyField* addDialogHotKeyField(QWidget& parent, QRect place);

// How a flat button writes its caption: its font and colour, and the pixel
// height of the Arial it shows while the mouse is over it.
struct DialogButtonText {
    QFont font;
    QColor color;
    int activePixelHeight;
};

// A flat button on the fixed windows' button face.
FlatButton* addDialogButton(QWidget& parent, QRect place, const QString& caption,
                            const DialogButtonText& text);

}  // namespace kavro
