#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace kavro {

// A rectangle the way the drawing handlers reckon: Right and Bottom lie just
// outside it, so Right - Left is the width.
struct TRect {
    int Left{0};
    int Top{0};
    int Right{0};
    int Bottom{0};

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return {Left, Top, Width(), Height()}; }
    static TRect FromQRect(const QRect& rect) {
        return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The drawing surface handed to owner-drawn menu entries: a brush, a pen, a
// font with its colour and the few operations the entries draw with. Every
// operation paints whole pixels, so what a handler draws is exact to the
// pixel whatever the toolkit's antialiasing settings.
class TCanvas final {
  public:
    explicit TCanvas(QPainter& painter) : m_painter(painter) {}

    QColor BrushColor{Qt::white};
    // The pen is always one pixel wide and solid.
    QColor PenColor{Qt::black};
    QFont Font;
    QColor TextColor{Qt::black};

    // Fills the rectangle with the brush.
    void FillRect(const TRect& rect);
    // Outlines the rectangle in the pen and fills its inside with the brush;
    // the outline runs along the rectangle's last column and row, not beyond.
    void Rectangle(const TRect& rect);
    void MoveTo(int x, int y);
    // Draws a line in the pen from the current position to (x, y), leaving the
    // end point itself unpainted, and moves there.
    void LineTo(int x, int y);
    // Draws one line of text left-aligned and vertically centred in the
    // rectangle, clipped to it, on the brush colour. An "&" is not drawn but
    // underlines the character after it; "&&" draws a single "&".
    void TextRect(const TRect& rect, const QString& text);

  private:
    void Plot(int x, int y);

    QPainter& m_painter;
    QPoint m_penPosition;
};

}  // namespace kavro
