/*
 * Draws boxes and lines as solid QPainter fills, so the painter's own pen plays no part in them.
 * Only drawText changes painter state, and it saves and restores it. moveTo and lineTo share the
 * pen position, so a polyline is one moveTo followed by lineTo calls.
 */
#include "ui/canvas.h"

#include <QPainter>
#include <cstdlib>

namespace kavro {

namespace {
constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
}

void Canvas::fillRect(const Rect& rect) { m_painter.fillRect(rect.toQRect(), brushColor); }

void Canvas::drawRectangle(const Rect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    fillRect(rect);
    const QRect box = rect.toQRect();
    // QRect's right() and bottom() are the last column and row inside: a Rect from 0 to 10 gets
    // edges at 0 and 9.
    m_painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), penColor);
    m_painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), penColor);
    m_painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), penColor);
    m_painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), penColor);
}

void Canvas::moveTo(int x, int y) { m_penPosition = {x, y}; }

void Canvas::lineTo(int x, int y) {
    // Bresenham's walk, stopping one step short of the end so that lines
    // drawn end to end never paint their shared point twice.
    int px = m_penPosition.x();
    int py = m_penPosition.y();
    const int dx = std::abs(x - px);
    const int dy = -std::abs(y - py);
    const int stepX = px < x ? 1 : -1;
    const int stepY = py < y ? 1 : -1;
    // From (0, 0) to (3, 1) the error starts at 2 and the loop plots (0, 0), (1, 0) and (2, 1).
    int error = dx + dy;
    while (px != x || py != y) {
        plot(px, py);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            px += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            py += stepY;
        }
    }
    m_penPosition = {x, y};
}

void Canvas::drawText(const Rect& rect, const QString& text) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QRect box = rect.toQRect();
    m_painter.save();
    m_painter.setClipRect(box, Qt::IntersectClip);
    m_painter.setFont(font);
    // The brush covers only the text's extent within the box, not the whole rectangle.
    m_painter.fillRect(m_painter.boundingRect(box, kTextFlags, text) & box, brushColor);
    m_painter.setPen(textColor);
    m_painter.drawText(box, kTextFlags, text);
    m_painter.restore();
}

void Canvas::plot(int x, int y) { m_painter.fillRect(QRect(x, y, 1, 1), penColor); }

}  // namespace kavro
