#include "ui/alphabet_layout.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>
#include <string>

#include "ui/pixel_font.h"

namespace kavro {
namespace {

const QString kTimeAlphabet = QStringLiteral("0123456789:");

// Paints a text in the time label's colours on a surface with room around
// the rectangle, so that anything drawn outside it shows as well.
QImage paint(const QFont& font, const QRect& rect, const std::function<void(QPainter&)>& draw) {
    QImage image(rect.width() + 20, rect.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(0xEA, 0xF9, 0xEF));
    draw(painter);
    return image;
}

// Every ordered pair of the alphabet's characters, among them the kerned "11".
QStringList everyPair(const QString& alphabet) {
    QStringList pairs;
    for (const QChar first : alphabet)
        for (const QChar second : alphabet) pairs << QString(first) + second;
    return pairs;
}

TEST(AlphabetLayoutTest, DrawsAndMeasuresTimesToThePixelAsTheToolkitDoes) {
    struct Look {
        const char* name;
        int flags;
        // How much wider the rectangle is than the text.
        int extraWidth;
        int height;
    };
    // The time label (as wide as its text, centred, its line taller than the
    // label), the labels' default alignment, and a rectangle too narrow.
    const Look looks[] = {
        {"time label", Qt::AlignCenter, 0, 19},
        {"left top", Qt::AlignLeft | Qt::AlignTop, 7, 24},
        {"right bottom, clipped", Qt::AlignRight | Qt::AlignBottom, -3, 15},
    };
    // The time label's font, and a smaller slanted one whose glyphs reach
    // beyond their advances.
    QFont slanted = pixelFont(QStringLiteral("Times New Roman"), 12);
    slanted.setItalic(true);
    const QFont fonts[] = {pixelFont(QStringLiteral("Times New Roman"), 17, true), slanted};
    QStringList texts = everyPair(kTimeAlphabet);
    texts << QStringLiteral("00:00:00:000") << QStringLiteral("11:11:11:111")
          << QStringLiteral("01:02:03:456") << QStringLiteral("00:11:41");

    // One layout for both fonts: it follows the font it is given.
    AlphabetLayout layout(kTimeAlphabet);
    for (const QFont& font : fonts) {
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(font.pixelSize()) + " px");
            const int width = metrics.horizontalAdvance(text);
            EXPECT_EQ(layout.horizontalAdvance(text, font, nullptr), width);
            for (const Look& look : looks) {
                SCOPED_TRACE(look.name);
                const QRect rect(5, 3, width + look.extraWidth, look.height);
                const int flags = look.flags | Qt::TextSingleLine;
                const QImage drawn = paint(
                    font, rect, [&](QPainter& painter) { painter.drawText(rect, flags, text); });
                bool laidOut = false;
                const QImage summed = paint(font, rect, [&](QPainter& painter) {
                    laidOut = layout.drawText(painter, rect, flags, text);
                });
                EXPECT_TRUE(laidOut);
                EXPECT_TRUE(summed == drawn);
            }
        }
    }
}

TEST(AlphabetLayoutTest, DeclinesTextsOutsideTheAlphabet) {
    const QFont font = pixelFont(QStringLiteral("Times New Roman"), 17, true);
    AlphabetLayout layout(kTimeAlphabet);
    for (const QString& text :
         {QString(), QStringLiteral("sec"), QStringLiteral("00:00:0O"), QStringLiteral("12 34")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(layout.horizontalAdvance(text, font, nullptr), std::nullopt);
        const QRect rect(0, 0, 60, 19);
        bool laidOut = true;
        const QImage image = paint(font, rect, [&](QPainter& painter) {
            laidOut = layout.drawText(painter, rect, Qt::AlignCenter, text);
        });
        EXPECT_FALSE(laidOut);
        EXPECT_TRUE(image == paint(font, rect, [](QPainter&) {}));
    }
}

TEST(AlphabetLayoutTest, DeclinesAFontWhoseLinesAreNotSumsOfItsPairs) {
    // Small capitals draw the lower-case letters from a smaller font.
    QFont smallCapitals = pixelFont(QStringLiteral("Times New Roman"), 17);
    smallCapitals.setCapitalization(QFont::SmallCaps);
    AlphabetLayout layout(QStringLiteral("aA"));
    EXPECT_EQ(layout.horizontalAdvance(QStringLiteral("aA"), smallCapitals, nullptr), std::nullopt);
    const QFont plain = pixelFont(QStringLiteral("Times New Roman"), 17);
    EXPECT_EQ(layout.horizontalAdvance(QStringLiteral("aA"), plain, nullptr),
              QFontMetrics(plain).horizontalAdvance(QStringLiteral("aA")));
}

}  // namespace
}  // namespace kavro
