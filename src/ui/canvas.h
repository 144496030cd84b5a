#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace kavro {

// A rectangle the way the drawing handlers reckon: right and bottom lie just
// outside it, so right - left is the width.
struct Rect {
    int left{0};
    int top{0};
    int right{0};
    int bottom{0};

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect toQRect() const { return {left, top, width(), height()}; }
    static Rect fromQRect(const QRect& rect) {
        return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The drawing surface handed to owner-drawn menu entries: a brush, a pen, a
// font with its colour and the few operations the entries draw with. Every
// operation paints whole pixels, so what a handler draws is exact to the
// pixel whatever the toolkit's antialiasing settings.
class Canvas final {
  public:
    explicit Canvas(QPainter& painter) : m_painter(painter) {}

    QColor brushColor{Qt::white};
    // The pen is always one pixel wide and solid.
    QColor penColor{Qt::black};
    QFont font;
    QColor textColor{Qt::black};

    // Fills the rectangle with the brush.
    void fillRect(const Rect& rect);
    // Outlines the rectangle in the pen and fills its inside with the brush;
    // the outline runs along the rectangle's last column and row, not beyond.
    void drawRectangle(const Rect& rect);
    void moveTo(int x, int y);
    // Draws a line in the pen from the current position to (x, y), leaving the
    // end point itself unpainted, and moves there.
    void lineTo(int x, int y);
    // Draws one line of text left-aligned and vertically centred in the
    // rectangle, clipped to it, on the brush colour. An "&" is not drawn but
    // underlines the character after it; "&&" draws a single "&".
    void drawText(const Rect& rect, const QString& text);

  private:
    void plot(int x, int y);

    QPainter& m_painter;
    QPoint m_penPosition;
};

}  // namespace kavro
