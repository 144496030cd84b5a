#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;
class QSize;

namespace kavro {

// The three looks an entry of the strip menu has: a caption, a caption with
// room for a check mark, or a groove between groups of entries.
enum class MenuEntryKind { Command, Checkable, Separator };

// Everything the painter needs to know of an entry.
struct MenuEntry {
    MenuEntryKind kind{MenuEntryKind::Command};
    // The caption; an "&" underlines the character after it, "&&" shows one.
    QString text;
    QFont font;
    // Only a checkable entry shows its mark.
    bool checked{false};
    // The menu's text colour, or its highlight-text colour for the entry under
    // the pointer: the highlight shows in nothing else.
    QColor textColor{Qt::black};
};

// An entry is 72 pixels wide, or as wide as its caption needs where that is
// more, so that the menu keeps its width whatever the font and no caption is
// cut short; commands are 25 high and separators 10.
QSize menuEntrySize(const MenuEntry& entry);

// Paints the whole of rect in the menu's light blue, then the entry on it.
// Everything but the caption's glyphs is filled in whole pixels, so the
// picture is exact whatever the painter's antialiasing.
void paintMenuEntry(QPainter& painter, const QRect& rect, const MenuEntry& entry);

}  // namespace kavro
