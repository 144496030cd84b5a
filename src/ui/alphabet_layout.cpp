/*
 * Replaces shaping by table lookups for lines written in a fixed set of characters. Both measuring
 * and drawing first turn the text into indexes, then ask figuresFor for the tables of the font,
 * which learn fills by probing the toolkit with one character, then two, then a line of every
 * pair. Each probe must come out the same from the tables, or the font is declined as a whole.
 * After that, walk sums advances and kerning for measuring, drawing and checking alike, so the
 * three cannot drift apart. The learnt tables are kept for one font at a time.
 */
#include "ui/alphabet_layout.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace kavro {

// Declared ahead in the header so that reproduces can take one by reference; its contents are
// needed here alone.
struct ToolkitLine {
    QList<QGlyphRun> runs;
    qreal advance{0};
    qreal naturalWidth{0};
    qreal ascent{0};
    qreal descent{0};
};

namespace {

// Lays the text out as QPainter::drawText lays out a single line.
ToolkitLine layOutAsToolkit(const QString& text, const QFont& font, const QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    // Without this flag the natural width leaves out spaces at the line's end, and a text ending
    // in a space would measure too narrow.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return {layout.glyphRuns(), line.horizontalAdvance(), line.naturalTextWidth(), line.ascent(),
            line.descent()};
}

// The one run of the toolkit's line, where it is one run of the given length.
std::optional<QGlyphRun> singleRun(const ToolkitLine& line, qsizetype glyphs) {
    // The glyph count must equal the character count, since the tables hold one glyph per
    // character: a ligature or a decomposed character fails here, as does a line split between
    // fonts.
    if (line.runs.size() != 1 || line.runs.front().glyphIndexes().size() != glyphs) return {};
    return line.runs.front();
}

// The toolkit keeps text coordinates in 1/64 pixel and takes a painter's
// position into them by cutting off the rest, towards zero.
qreal toTextCoordinate(qreal value) { return std::trunc(value * 64) / 64; }

// The flags of drawText whose lines this layout reproduces.
constexpr int kSupportedFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter |
                                Qt::AlignAbsolute | Qt::AlignTop | Qt::AlignBottom |
                                Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;

// Every ordered pair of the alphabet's characters next to each other once: the
// alphabet's Lyndon words of one and two characters in order, closed by the
// first character (a de Bruijn sequence).
QString everyPair(const QString& alphabet) {
    // For "abc" the pieces are a, ab, ac, b, bc, c and the closing a, giving "aabacbbcca": ten
    // characters whose nine neighbouring pairs are all different. In general n characters give a
    // text of n * n + 1.
    QString text;
    for (qsizetype first = 0; first < alphabet.size(); ++first) {
        text += alphabet[first];
        for (qsizetype second = first + 1; second < alphabet.size(); ++second) {
            text += alphabet[first];
            text += alphabet[second];
        }
    }
    if (!alphabet.isEmpty()) text += alphabet.front();
    return text;
}

}  // namespace

std::optional<AlphabetLayout::Indexes> AlphabetLayout::indexesOf(const QString& text) const {
    // An empty text is declined here, which lets layOut read the last character without a check of
    // its own.
    if (text.isEmpty()) return {};
    Indexes indexes;
    for (const QChar character : text) {
        const qsizetype index = m_alphabet.indexOf(character);
        if (index < 0) return {};
        indexes.push_back(index);
    }
    return indexes;
}

const AlphabetLayout::Figures* AlphabetLayout::figuresFor(const QFont& font,
                                                          const QPaintDevice* device) {
    // The font is remembered also when learning failed, so a declined font costs its probing once
    // and not at every text. Two fonts used in turn are learnt anew at each change.
    if (m_learntFont != font) {
        m_figures = learn(font, device);
        m_learntFont = font;
    }
    return m_figures ? &*m_figures : nullptr;
}

std::optional<AlphabetLayout::Figures> AlphabetLayout::learn(const QFont& font,
                                                             const QPaintDevice* device) const {
    const qsizetype size = m_alphabet.size();
    Figures figures;
    // The kerning table is sized up front because the second loop writes it by index, while the
    // characters are appended in alphabet order, so that their place equals their index.
    figures.kerning.resize(static_cast<std::size_t>(size * size));
    for (qsizetype index = 0; index < size; ++index) {
        // Latin-1 characters set no direction of their own, so that a line of
        // them reads left to right also where the painter leaves the
        // direction to the text.
        const QChar character = m_alphabet[index];
        if (character.unicode() > 0xFF) return {};
        const ToolkitLine line = layOutAsToolkit(QString(character), font, device);
        const std::optional<QGlyphRun> run = singleRun(line, 1);
        // Glyph 0 stands for a character the font does not have.
        if (!run || run->glyphIndexes().front() == 0) return {};
        // The first character sets the raw font and line height that every later probe is compared
        // with, so this must come before the reproduces call below.
        if (index == 0) {
            figures.rawFont = run->rawFont();
            figures.ascent = line.ascent;
            figures.descent = line.descent;
        }
        // The toolkit measures glyph positions from the top of the line; taking off the ascent
        // makes the offset relative to the baseline.
        figures.characters.push_back({run->glyphIndexes().front(), line.advance,
                                      line.naturalWidth - line.advance,
                                      run->positions().front() - QPointF(0, figures.ascent)});
        // A character from a fallback font, or one that changes the line,
        // shows here.
        if (!figures.reproduces({index}, line)) return {};
    }
    for (qsizetype first = 0; first < size; ++first) {
        for (qsizetype second = 0; second < size; ++second) {
            const ToolkitLine line =
                layOutAsToolkit(QString(m_alphabet[first]) + m_alphabet[second], font, device);
            const std::optional<QGlyphRun> run = singleRun(line, 2);
            if (!run) return {};
            // What remains of the second glyph's place after its own offset and the first advance
            // is the kerning. With an advance of 8 and the second glyph at 7.5 with offset 0, it
            // is -0.5.
            figures.kerning[static_cast<std::size_t>(first * size + second)] =
                run->positions()[1].x() - figures.characters[second].offset.x() -
                figures.characters[first].advance;
            if (!figures.reproduces({first, second}, line)) return {};
        }
    }
    // Pairs that hold alone may still change in a longer line.
    const QString pairs = everyPair(m_alphabet);
    // An empty alphabet ends here too, as its text of pairs is empty and gets no indexes.
    const std::optional<Indexes> all = indexesOf(pairs);
    if (!all || !figures.reproduces(*all, layOutAsToolkit(pairs, font, device)) ||
        qRound(figures.advanceOf(*all)) != QFontMetrics(font, device).horizontalAdvance(pairs))
        return {};
    return figures;
}

template <typename AtPen>
qreal AlphabetLayout::Figures::walk(const Indexes& text, AtPen atPen) const {
    const auto size = static_cast<qsizetype>(characters.size());
    qreal advance = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Kerning moves the pen before the later glyph of the pair is placed. Two characters of
        // advance 8 with kerning -0.5 are placed at 0 and 7.5, and the way returned is 15.5.
        if (i > 0) advance += kerning[static_cast<std::size_t>(text[i - 1] * size + text[i])];
        const Character& character = characters[static_cast<std::size_t>(text[i])];
        atPen(character, advance);
        advance += character.advance;
    }
    return advance;
}

AlphabetLayout::Line AlphabetLayout::Figures::layOut(const Indexes& text) const {
    Line line;
    line.glyphs.reserve(text.size());
    line.positions.reserve(text.size());
    line.advance = walk(text, [&line](const Character& character, qreal pen) {
        line.glyphs.push_back(character.glyph);
        line.positions.push_back(QPointF(pen, 0) + character.offset);
    });
    // Only the last glyph's overhang counts; those of earlier glyphs are left out of the width.
    // The text must not be empty.
    line.naturalWidth = line.advance + characters[static_cast<std::size_t>(text.back())].overhang;
    return line;
}

qreal AlphabetLayout::Figures::advanceOf(const Indexes& text) const {
    return walk(text, [](const Character&, qreal) {});
}

// A differing raw font means the toolkit took the glyphs from elsewhere, even if the numbers
// agree. The ascent is added back to the positions to match the toolkit's measure from the line's
// top.
bool AlphabetLayout::Figures::reproduces(const Indexes& text, const ToolkitLine& toolkit) const {
    const std::optional<QGlyphRun> run = singleRun(toolkit, text.size());
    if (!run || run->rawFont() != rawFont) return false;
    const Line line = layOut(text);
    QList<QPointF> positions = line.positions;
    for (QPointF& position : positions) position += QPointF(0, ascent);
    return run->glyphIndexes() == line.glyphs && run->positions() == positions &&
           toolkit.advance == line.advance && toolkit.naturalWidth == line.naturalWidth &&
           toolkit.ascent == ascent && toolkit.descent == descent;
}

std::optional<int> AlphabetLayout::horizontalAdvance(const QString& text, const QFont& font,
                                                     const QPaintDevice* device) {
    const std::optional<Indexes> indexes = indexesOf(text);
    if (!indexes) return {};
    const Figures* figures = figuresFor(font, device);
    if (!figures) return {};
    return qRound(figures->advanceOf(*indexes));
}

bool AlphabetLayout::drawText(QPainter& painter, const QRect& rect, int flags,
                              const QString& text) {
    // The glyphs are placed in whole-line sums of unscaled figures, so a shift by the painter is
    // harmless, while scaling, rotation or anything beyond is declined before any drawing.
    if (painter.layoutDirection() == Qt::RightToLeft ||
        painter.deviceTransform().type() > QTransform::TxTranslate)
        return false;
    const std::optional<PlacedLine> line =
        place(rect, flags, text, painter.font(), painter.device());
    if (!line) return false;
    if (line->clipped) {
        painter.save();
        painter.setClipRect(QRectF(rect), Qt::IntersectClip);
    }
    // The positions in the run already hold the line's origin, so it is drawn at zero.
    painter.drawGlyphRun(QPointF(), line->run);
    if (line->clipped) painter.restore();
    return true;
}

std::optional<AlphabetLayout::PlacedLine> AlphabetLayout::place(const QRect& rect, int flags,
                                                                const QString& text,
                                                                const QFont& font,
                                                                const QPaintDevice* device) {
    // Any flag outside the supported set, such as word wrapping, declines before a font is learnt.
    if ((flags & ~kSupportedFlags) != 0) return {};
    const std::optional<Indexes> indexes = indexesOf(text);
    if (!indexes) return {};
    const Figures* figures = figuresFor(font, device);
    if (!figures) return {};
    Line line = figures->layOut(*indexes);

    // The place of the line in the rectangle, reckoned as drawText does:
    // the pen's way aligns the glyphs, the line's whole width its bounds.
    const QRectF area(rect);
    const qreal height = figures->ascent + figures->descent;
    // Right wins over centre, and no horizontal flag means left. A width of 40 in an area 100 wide
    // starts at 60 or at 30; a line wider than the area gives a negative start.
    const auto alignedLeft = [&](qreal width) {
        if (flags & Qt::AlignRight) return area.width() - width;
        if (flags & Qt::AlignHCenter) return (area.width() - width) / 2;
        return qreal(0);
    };
    qreal top = 0;
    if (flags & Qt::AlignBottom)
        top = area.height() - height;
    else if (flags & Qt::AlignVCenter)
        top = (area.height() - height) / 2;

    // The ascent is added after the cut, so only the line's top left corner is brought to 1/64
    // pixel, not the baseline.
    const QPointF origin(toTextCoordinate(area.x() + alignedLeft(line.advance)),
                         toTextCoordinate(area.y() + top) + figures->ascent);
    for (QPointF& position : line.positions) position += origin;
    PlacedLine placed;
    placed.run.setRawFont(figures->rawFont);
    placed.run.setGlyphIndexes(line.glyphs);
    placed.run.setPositions(line.positions);

    // drawText keeps a line that overflows its rectangle inside it.
    const QRectF bounds(area.x() + alignedLeft(line.naturalWidth), area.y() + top,
                        line.naturalWidth, height);
    // A slanted line of advance 40 and natural width 42 in an area 40 wide is clipped, though its
    // advance alone would fit.
    placed.clipped = !(flags & Qt::TextDontClip) && !area.contains(bounds);
    return placed;
}

}  // namespace kavro
