#include "ui/canvas.h"

#include <QPainter>
#include <cstdlib>

namespace kavro {

namespace {
constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
}

void TCanvas::FillRect(const TRect& rect) { m_painter.fillRect(rect.ToQRect(), BrushColor); }

void TCanvas::Rectangle(const TRect& rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    FillRect(rect);
    const QRect box = rect.ToQRect();
    m_painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), PenColor);
    m_painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), PenColor);
    m_painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), PenColor);
    m_painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), PenColor);
}

void TCanvas::MoveTo(int x, int y) { m_penPosition = {x, y}; }

void TCanvas::LineTo(int x, int y) {
    // Bresenham's walk, stopping one step short of the end so that lines
    // drawn end to end never paint their shared point twice.
    int px = m_penPosition.x();
    int py = m_penPosition.y();
    const int dx = std::abs(x - px);
    const int dy = -std::abs(y - py);
    const int stepX = px < x ? 1 : -1;
    const int stepY = py < y ? 1 : -1;
    int error = dx + dy;
    while (px != x || py != y) {
        Plot(px, py);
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

void TCanvas::TextRect(const TRect& rect, const QString& text) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    const QRect box = rect.ToQRect();
    m_painter.save();
    m_painter.setClipRect(box, Qt::IntersectClip);
    m_painter.setFont(Font);
    m_painter.fillRect(m_painter.boundingRect(box, kTextFlags, text) & box, BrushColor);
    m_painter.setPen(TextColor);
    m_painter.drawText(box, kTextFlags, text);
    m_painter.restore();
}

void TCanvas::Plot(int x, int y) { m_painter.fillRect(QRect(x, y, 1, 1), PenColor); }

}  // namespace kavro
