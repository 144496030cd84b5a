/*
 * Checks a drawing surface pixel by pixel: each test paints through a Canvas onto a small image of
 * one ground colour, then reads the image back. A shared helper sets up the surface, colours and
 * font, and two others turn the result into a set of coordinates or a bounding box. Since ground,
 * brush, pen and text colours all differ, a pixel's colour tells which of them painted it. Fills
 * and lines are compared as exact sets or counts, while text is checked through bounding boxes and
 * differences between renders.
 */
#include "ui/canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <set>
#include <utility>

namespace kavro {
namespace {

// qRgb gives full alpha, and so does reading a pixel of an RGB32 image, so whole values can be
// compared with ==.
constexpr QRgb kGround = qRgb(1, 2, 3);
constexpr QRgb kBrush = qRgb(179, 179, 255);
constexpr QRgb kPen = qRgb(200, 0, 0);
constexpr QRgb kText = qRgb(0, 0, 0);

using Pixels = std::set<std::pair<int, int>>;

// Paints on a fresh surface of the ground colour.
QImage paint(const std::function<void(Canvas&)>& draw, QSize size = {40, 30}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter painter(&image);
    Canvas canvas(painter);
    canvas.brushColor = QColor(kBrush);
    canvas.penColor = QColor(kPen);
    canvas.textColor = QColor(kText);
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the glyphs independent of the screen's resolution setting.
    font.setPixelSize(15);
    canvas.font = font;
    draw(canvas);
    return image;
}

Pixels pixelsOf(const QImage& image, QRgb colour) {
    Pixels found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) found.insert({x, y});
    return found;
}

// The box starts null and grows by one-pixel rectangles, so an image where nothing counts gives an
// empty box.
QRect boxOf(const QImage& image, const std::function<bool(QRgb)>& counts) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (counts(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(CanvasTest, FillRectCoversLeftToRightAndTopToBottomExclusive) {
    const QImage image = paint([](Canvas& canvas) { canvas.fillRect({3, 4, 7, 6}); });
    // Rect holds edges while QRect takes a size: 7 - 3 = 4 columns and 6 - 4 = 2 rows, hence the 8
    // brush pixels below.
    EXPECT_EQ(boxOf(image, [](QRgb p) { return p != kGround; }), QRect(3, 4, 4, 2));
    EXPECT_EQ(pixelsOf(image, kBrush).size(), 8u);
}

TEST(CanvasTest, DrawRectangleOutlinesInThePenAndFillsInTheBrush) {
    // Right and bottom are exclusive, so columns 2 to 4 and rows 8 to 16 are painted. Of these 27
    // pixels only column 3, rows 9 to 15, is inside: 7 brush pixels within a 20 pixel outline.
    const QImage image = paint([](Canvas& canvas) { canvas.drawRectangle({2, 8, 5, 17}); });
    Pixels outline;
    Pixels inside;
    for (int y = 8; y <= 16; ++y)
        for (int x = 2; x <= 4; ++x)
            (x == 2 || x == 4 || y == 8 || y == 16 ? outline : inside).insert({x, y});
    EXPECT_EQ(pixelsOf(image, kPen), outline);
    EXPECT_EQ(pixelsOf(image, kBrush), inside);

    // One pixel is all outline, leaving no room for the brush. The next rectangle has equal left
    // and right edges and must paint nothing, so all 1200 pixels keep the ground colour.
    const QImage single = paint([](Canvas& canvas) { canvas.drawRectangle({6, 6, 7, 7}); });
    EXPECT_EQ(pixelsOf(single, kPen), (Pixels{{6, 6}}));
    const QImage empty = paint([](Canvas& canvas) { canvas.drawRectangle({6, 6, 6, 9}); });
    EXPECT_EQ(pixelsOf(empty, kGround).size(), 40u * 30u);
}

TEST(CanvasTest, LineToLeavesTheEndPointAndMovesThere) {
    struct LineCase {
        const char* name;
        std::function<void(Canvas&)> draw;
        Pixels painted;
    };
    // In the last case the first line stops short of (2, 0), and the second one starts there and
    // paints it. Dropping the end point therefore leaves no gap at a corner.
    const LineCase cases[] = {
        {"rightwards",
         [](Canvas& c) {
             c.moveTo(1, 5);
             c.lineTo(5, 5);
         },
         {{1, 5}, {2, 5}, {3, 5}, {4, 5}}},
        {"leftwards",
         [](Canvas& c) {
             c.moveTo(5, 2);
             c.lineTo(2, 2);
         },
         {{5, 2}, {4, 2}, {3, 2}}},
        {"downwards",
         [](Canvas& c) {
             c.moveTo(7, 1);
             c.lineTo(7, 4);
         },
         {{7, 1}, {7, 2}, {7, 3}}},
        {"diagonal",
         [](Canvas& c) {
             c.moveTo(0, 0);
             c.lineTo(3, 3);
         },
         {{0, 0}, {1, 1}, {2, 2}}},
        {"no length",
         [](Canvas& c) {
             c.moveTo(4, 4);
             c.lineTo(4, 4);
         },
         {}},
        {"end to end",
         [](Canvas& c) {
             c.moveTo(0, 0);
             c.lineTo(2, 0);
             c.lineTo(2, 2);
         },
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
    };
    for (const LineCase& line : cases) {
        const QImage image = paint(line.draw);
        EXPECT_EQ(pixelsOf(image, kPen), line.painted) << line.name;
        // The pen check cannot see stray pixels of another colour; counting the untouched ground
        // does.
        EXPECT_EQ(pixelsOf(image, kGround).size(), 40u * 30u - line.painted.size()) << line.name;
    }
}

TEST(CanvasTest, DrawTextWritesOneLineFromTheLeftCentredAndClipped) {
    const Rect box{5, 4, 38, 26};
    const QImage image = paint([&](Canvas& canvas) { canvas.drawText(box, "Key"); });
    // Smoothed glyph edges mix text and brush colours, so ink is whatever is neither ground nor
    // brush, not just the exact text colour.
    const QRect ink = boxOf(image, [](QRgb p) { return p != kGround && p != kBrush; });
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.left() - box.left, 2);
    // Rows 4 to 25 are inside the box, so the middle is (4 + 26 - 1) / 2 = 14.5.
    EXPECT_NEAR(ink.center().y(), (box.top + box.bottom - 1) / 2.0, 3.0);
    // The brush shows behind the glyphs, and nothing is painted beyond the box.
    EXPECT_FALSE(pixelsOf(image, kBrush).empty());
    EXPECT_TRUE(box.toQRect().contains(boxOf(image, [](QRgb p) { return p != kGround; })));

    // Only 10 pixels wide, too narrow for the text, so unclipped glyphs would run past the right
    // edge.
    const Rect narrow{5, 4, 15, 26};
    const QImage clipped =
        paint([&](Canvas& canvas) { canvas.drawText(narrow, "Restart Restart"); });
    EXPECT_TRUE(narrow.toQRect().contains(boxOf(clipped, [](QRgb p) { return p != kGround; })));
}

TEST(CanvasTest, AnAmpersandUnderlinesTheNextLetterInsteadOfShowing) {
    const Rect box{2, 2, 38, 28};
    const auto render = [&](const char* text) {
        return paint([&](Canvas& canvas) { canvas.drawText(box, text); });
    };
    const auto inkOf = [](const QImage& image) {
        return boxOf(image, [](QRgb p) { return p != kGround && p != kBrush; });
    };
    const QImage plain = render("Kx");
    const QImage marked = render("&Kx");
    const QRect glyphs = inkOf(plain);
    const QRect letterK = inkOf(render("K"));
    // Collects the pixels where the two renders differ. If the "&" were drawn, the letters would
    // shift and the difference would reach up into the glyph rows.
    QRect changed;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    // Only an underline beneath the K: below the letters' baseline, and not
    // under the x.
    EXPECT_GE(changed.top(), glyphs.bottom() - 1);
    EXPECT_GE(changed.left(), letterK.left() - 1);
    EXPECT_LE(changed.right(), letterK.right() + 1);
    // A doubled "&" shows one, and underlines nothing.
    EXPECT_TRUE(render("A&&B") != render("AB"));
    // Taking the pair as an underline mark would give the same picture as "A&B".
    EXPECT_TRUE(render("A&&B") != render("A&B"));
}

}  // namespace
}  // namespace kavro
