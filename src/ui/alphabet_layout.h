#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <QVarLengthArray>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;

namespace kavro {

// What the toolkit's own layout made of a text set as one line.
struct ToolkitLine;

// Lays out single lines of text written in a small alphabet without shaping
// them. From the toolkit's own layout of one- and two-character texts it
// learns each character's glyph, advance and placement and the kerning of
// each ordered pair, and a line is then their sum. It draws and measures such
// lines to the pixel as QPainter::drawText and QFontMetrics::horizontalAdvance
// do; for any other text, and for a font whose lines those sums do not
// reproduce, it declines, and the caller goes the toolkit's way. It learns at
// the first text in a font and again whenever it is given another font.
class AlphabetLayout final {
  public:
    // The alphabet is of Latin-1 characters.
    explicit AlphabetLayout(const QString& alphabet) : m_alphabet(alphabet) {}

    // QFontMetrics(font, device).horizontalAdvance(text), or nothing where it
    // declines.
    std::optional<int> horizontalAdvance(const QString& text, const QFont& font,
                                         const QPaintDevice* device);

    // Draws the text as painter.drawText(rect, flags, text) would and returns
    // true; draws nothing and returns false where it declines, also for flags
    // or a painter's transformation it does not reckon with.
    bool drawText(QPainter& painter, const QRect& rect, int flags, const QString& text);

    // The glyphs that drawText would draw with a painter on the device in
    // that font and no transformation beyond a shift, placed in the device's
    // coordinates, and whether it would clip them to the rectangle; nothing
    // where it declines.
    struct PlacedLine {
        QGlyphRun run;
        bool clipped{false};
    };
    std::optional<PlacedLine> place(const QRect& rect, int flags, const QString& text,
                                    const QFont& font, const QPaintDevice* device);

  private:
    // A text as the places of its characters in the alphabet.
    using Indexes = QVarLengthArray<qsizetype, 16>;

    struct Character {
        quint32 glyph{0};
        qreal advance{0};
        // How far the glyph reaches beyond its advance where it ends a line
        // (the top of a slanted glyph).
        qreal overhang{0};
        // Where the glyph sits from the pen position on the baseline.
        QPointF offset;
    };

    struct Line {
        QList<quint32> glyphs;
        // From the left end of the baseline.
        QList<QPointF> positions;
        // The pen's way along the line, which places it.
        qreal advance{0};
        // Up to the right end of the last glyph, which decides the clipping.
        qreal naturalWidth{0};
    };

    // What is learnt of one font.
    struct Figures {
        std::vector<Character> characters;
        // The kerning of the pair (first, second) at first * size + second.
        std::vector<qreal> kerning;
        QRawFont rawFont;
        qreal ascent{0};
        qreal descent{0};

        Line layOut(const Indexes& text) const;
        // The pen's way along the line alone, without the glyphs' places.
        qreal advanceOf(const Indexes& text) const;
        // Goes along the line, telling atPen each character and the pen's
        // place before it; returns the pen's way.
        template <typename AtPen>
        qreal walk(const Indexes& text, AtPen atPen) const;
        // Whether the sums lay the text out as the toolkit did.
        bool reproduces(const Indexes& text, const ToolkitLine& toolkit) const;
    };

    std::optional<Indexes> indexesOf(const QString& text) const;
    // The figures of the font, learnt at its first text; nothing where its
    // lines are not their sums.
    const Figures* figuresFor(const QFont& font, const QPaintDevice* device);
    std::optional<Figures> learn(const QFont& font, const QPaintDevice* device) const;

    QString m_alphabet;
    std::optional<QFont> m_learntFont;
    std::optional<Figures> m_figures;
};

}  // namespace kavro
