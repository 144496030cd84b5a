#include "ui/menu_entry_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <algorithm>

#include "ui/bgr_color.h"

namespace kavro {

namespace {

constexpr QColor kEntryFill = bgrColor(0xFFB3B3);
constexpr QColor kMarkColor = bgrColor(0x000000);
constexpr QColor kGrooveUpper = bgrColor(0x1A9185);
constexpr QColor kGrooveLower = bgrColor(0xA7EFE8);
constexpr int kEntryWidth = 72;
// The room a caption keeps to the entry's right edge, where it needs more
// than the entry's width.
constexpr int kCaptionRightMargin = 4;
constexpr int kCommandHeight = 25;
constexpr int kSeparatorHeight = 10;
// Captions start at this column of the surface, whatever the entry's own
// left edge; the check mark keeps to the entry.
constexpr int kCaptionLeft = 15;
constexpr int kCaptionFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

// One line, vertically centred in the part of the entry right of the caption
// column; the painter clips it to that part.
void paintCaption(QPainter& painter, const QRect& rect, const MenuEntry& entry) {
    const QRect captionRect(QPoint(kCaptionLeft, rect.top()), rect.bottomRight());
    painter.setFont(entry.font);
    painter.setPen(entry.textColor);
    painter.drawText(captionRect, kCaptionFlags, entry.text);
}

// The mark is a narrow outlined box at the entry's left end, in columns 2 to
// 4 of it.
void paintCheckMark(QPainter& painter, const QRect& rect) {
    const QRect box(QPoint(rect.left() + 2, rect.top() + 8),
                    QPoint(rect.left() + 4, rect.bottom() - 8));
    if (box.isEmpty()) return;
    painter.fillRect(box, kMarkColor);
    const QRect inside = box.adjusted(1, 1, -1, -1);
    if (!inside.isEmpty()) painter.fillRect(inside, kEntryFill);
}

// A groove two pixels high across the middle, inset one pixel at each end.
void paintGroove(QPainter& painter, const QRect& rect) {
    const int middle = rect.top() + rect.height() / 2;
    const int length = rect.width() - 2;
    if (length <= 0) return;
    painter.fillRect(QRect(rect.left() + 1, middle, length, 1), kGrooveUpper);
    painter.fillRect(QRect(rect.left() + 1, middle + 1, length, 1), kGrooveLower);
}

}  // namespace

QSize menuEntrySize(const MenuEntry& entry) {
    if (entry.kind == MenuEntryKind::Separator) return {kEntryWidth, kSeparatorHeight};
    const int captionWidth = QFontMetrics(entry.font).size(kCaptionFlags, entry.text).width();
    return {std::max(kEntryWidth, kCaptionLeft + captionWidth + kCaptionRightMargin),
            kCommandHeight};
}

void paintMenuEntry(QPainter& painter, const QRect& rect, const MenuEntry& entry) {
    painter.save();
    painter.fillRect(rect, kEntryFill);
    switch (entry.kind) {
        case MenuEntryKind::Separator:
            paintGroove(painter, rect);
            break;
        case MenuEntryKind::Checkable:
            if (entry.checked) paintCheckMark(painter, rect);
            paintCaption(painter, rect, entry);
            break;
        case MenuEntryKind::Command:
            paintCaption(painter, rect, entry);
            break;
    }
    painter.restore();
}

}  // namespace kavro
