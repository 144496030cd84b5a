#include "ui/direct_label_drawing.h"

#include <QEvent>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QVarLengthArray>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace kavro {

namespace {

// Kept pictures past this many are let go, and the pieces shown from then on
// kept anew: a label shows only a few hundred pieces, but a font that kerns
// every pair could make more.
constexpr std::size_t kMostPictures = 4096;

// A piece's glyph as its key holds it: the glyph and its place, in 1/64
// pixel, the toolkit's own unit for text.
constexpr std::size_t kKeyFieldsPerGlyph = 3;

struct PlacedGlyph {
    std::uint32_t index;
    int x64;
    int y64;
    // The columns it marks, in the label.
    int left;
    int right;
};

}  // namespace

DirectLabelDrawing::DirectLabelDrawing(QWidget& label, std::unique_ptr<WindowImages> images)
    : m_label(label), m_images(std::move(images)) {}

DirectLabelDrawing::~DirectLabelDrawing() {
    if (m_watched != nullptr) m_watched->removeEventFilter(this);
}

bool DirectLabelDrawing::eventFilter(QObject* watched, QEvent* event) {
    // Before the toolkit shows its own picture of the window again, which
    // may still hold pieces shown since the label last painted.
    if (watched == m_watched && event->type() == QEvent::Expose) {
        m_shownKnown = false;
        m_label.update();
    }
    return false;
}

bool DirectLabelDrawing::isDrawable() {
    if (!m_label.isVisible() || !m_label.updatesEnabled() ||
        m_label.layoutDirection() == Qt::RightToLeft || m_label.devicePixelRatioF() != 1.0)
        return false;
    QWindow* window = m_label.window()->windowHandle();
    if (window == nullptr) return false;
    if (window != m_watched) {
        if (m_watched != nullptr) m_watched->removeEventFilter(this);
        m_watched = window;
        m_watched->installEventFilter(this);
        QObject::connect(m_watched, &QObject::destroyed, this, [this] { m_watched = nullptr; });
    }
    return window->isExposed() && isUncovered();
}

bool DirectLabelDrawing::isUncovered() const {
    // Siblings made later lie above the label.
    const QWidget* parent = m_label.parentWidget();
    if (parent == nullptr) return true;
    const QObjectList& siblings = parent->children();
    const auto self = std::find(siblings.begin(), siblings.end(), &m_label);
    for (auto sibling = self + 1; sibling < siblings.end(); ++sibling) {
        if (!(*sibling)->isWidgetType()) continue;
        const auto* widget = static_cast<const QWidget*>(*sibling);
        if (widget->isVisible() && !widget->isWindow() &&
            widget->geometry().intersects(m_label.geometry()))
            return false;
    }
    return true;
}

bool DirectLabelDrawing::draw(AlphabetLayout& layout, const Paint& paint) {
    // What else decides whether the label can be drawn so (its scale, its
    // window shown) changes only with a paint of the label or an exposure,
    // which tell the drawing anew.
    if (!m_shownKnown || m_label.size() != m_shownSize || !m_label.isVisible() ||
        !m_label.updatesEnabled() || !isUncovered())
        return false;
    if (!piecesOf(layout, paint) || !m_shownKnown) return false;
    auto shown = m_shown.cbegin();
    for (const Piece& piece : m_next) {
        while (shown != m_shown.cend() && shown->left < piece.left) ++shown;
        if (shown != m_shown.cend() && *shown == piece) continue;
        const std::optional<int> picture = pictureOf(piece);
        if (!picture || !m_images->show(*picture, piece.left, 0)) {
            // The label paints itself; pictures lost with the window it
            // showed in are kept anew on the next tick.
            if (picture) m_pictures.clear();
            m_shownKnown = false;
            return false;
        }
    }
    // The copies go out with the next flush of the toolkit's connection:
    // the caption's, which follows each new time of the display, or the
    // toolkit's own after the events it handles. A flush of their own would
    // wake the X server twice a tick.
    m_shown.swap(m_next);
    return true;
}

void DirectLabelDrawing::painted(AlphabetLayout& layout, const Paint& paint,
                                 const QRegion& region) {
    m_shownKnown = false;
    if (!region.contains(m_label.rect()) || !isDrawable() || !piecesOf(layout, paint)) return;
    m_shown.swap(m_next);
    m_shownKnown = true;
    m_shownSize = m_label.size();
}

bool DirectLabelDrawing::piecesOf(AlphabetLayout& layout, const Paint& paint) {
    const std::optional<AlphabetLayout::PlacedLine> line =
        layout.place(m_label.rect(), paint.flags, paint.text, m_label.font(), &m_label);
    if (!line) return false;
    const Context context{line->run.rawFont(), paint.face, paint.pen, m_label.height()};
    if (context != m_context || m_pictures.size() > kMostPictures) {
        // Whatever is shown stays right; only the pictures are of the past.
        m_images->clear();
        m_pictures.clear();
        if (context != m_context) m_inks.clear();
        m_context = context;
    }

    const int width = m_label.width();
    const QList<quint32> indexes = line->run.glyphIndexes();
    const QList<QPointF> positions = line->run.positions();
    QVarLengthArray<PlacedGlyph, 16> glyphs;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const int x64 = qRound(positions[i].x() * 64);
        const int y64 = qRound(positions[i].y() * 64);
        const int whole = static_cast<int>(std::floor(x64 / 64.0));
        const auto [inkLeft, inkRight] = inkOf(indexes[i], x64 - whole * 64, y64);
        const int left = std::max(whole + inkLeft, 0);
        const int right = std::min(whole + inkRight, width);
        if (left < right) glyphs.push_back({indexes[i], x64, y64, left, right});
    }
    std::sort(glyphs.begin(), glyphs.end(),
              [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.left < b.left; });

    // Glyphs whose marks share a column go into one piece; the columns
    // between pieces are the plain face.
    std::size_t used = 0;
    const auto addPiece = [&](int left, int right, const PlacedGlyph* first,
                              const PlacedGlyph* last) {
        if (used == m_next.size()) m_next.emplace_back();
        Piece& piece = m_next[used++];
        piece.left = left;
        piece.key.clear();
        piece.key.push_back(right - left);
        for (const PlacedGlyph* glyph = first; glyph != last; ++glyph) {
            piece.key.push_back(static_cast<std::int32_t>(glyph->index));
            piece.key.push_back(glyph->x64 - left * 64);
            piece.key.push_back(glyph->y64);
        }
    };
    int column = 0;
    const PlacedGlyph* const end = glyphs.cend();
    for (const PlacedGlyph* first = glyphs.cbegin(); first != end;) {
        const PlacedGlyph* last = first + 1;
        int right = first->right;
        while (last != end && last->left < right) right = std::max(right, (last++)->right);
        if (first->left > column) addPiece(column, first->left, first, first);
        addPiece(first->left, right, first, last);
        column = right;
        first = last;
    }
    if (column < width) addPiece(column, width, end, end);
    m_next.resize(used);
    return true;
}

std::pair<int, int> DirectLabelDrawing::inkOf(std::uint32_t glyph, int fraction64, int y64) {
    auto inks = std::find_if(m_inks.begin(), m_inks.end(), [&](const GlyphInks& known) {
        return known.glyph == glyph && known.y64 == y64;
    });
    if (inks == m_inks.end()) inks = m_inks.insert(m_inks.end(), GlyphInks{glyph, y64});
    const std::uint64_t bit = std::uint64_t{1} << fraction64;
    if ((inks->known & bit) != 0) return inks->columns[static_cast<std::size_t>(fraction64)];
    // The glyph alone, white on black, shows its coverage itself: every
    // column where it covers any part of a pixel is marked.
    const QRectF bounds = m_context.font.boundingRect(glyph);
    const int margin = 4;
    const int origin = margin - static_cast<int>(std::floor(bounds.left()));
    const int width = origin + static_cast<int>(std::ceil(bounds.right())) + margin;
    QImage scratch(std::max(width, 1), m_context.height, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::black);
    {
        QPainter painter(&scratch);
        painter.setPen(Qt::white);
        QGlyphRun run;
        run.setRawFont(m_context.font);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(origin + fraction64 / 64.0, y64 / 64.0)});
        painter.drawGlyphRun(QPointF(), run);
    }
    int left = scratch.width();
    int right = 0;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if ((row[x] & 0xffffff) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
        }
    }
    const std::pair<int, int> ink =
        left < right ? std::make_pair(left - origin, right - origin) : std::make_pair(0, 0);
    inks->columns[static_cast<std::size_t>(fraction64)] = ink;
    inks->known |= bit;
    return ink;
}

std::size_t DirectLabelDrawing::KeyHash::operator()(const std::vector<std::int32_t>& key) const {
    // FNV-1a over the fields.
    std::uint64_t hash = 14695981039346656037u;
    for (const std::int32_t field : key) {
        hash ^= static_cast<std::uint32_t>(field);
        hash *= 1099511628211u;
    }
    return static_cast<std::size_t>(hash);
}

std::optional<int> DirectLabelDrawing::pictureOf(const Piece& piece) {
    if (const auto kept = m_pictures.find(piece.key); kept != m_pictures.end()) return kept->second;
    const int width = piece.key.front();
    QImage picture(width, m_context.height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(m_context.face);
    if (piece.key.size() > 1) {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        for (std::size_t field = 1; field + 2 < piece.key.size(); field += kKeyFieldsPerGlyph) {
            glyphs.push_back(static_cast<quint32>(piece.key[field]));
            positions.push_back(QPointF(piece.key[field + 1] / 64.0, piece.key[field + 2] / 64.0));
        }
        QPainter painter(&picture);
        painter.setPen(m_context.pen);
        QGlyphRun run;
        run.setRawFont(m_context.font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(), run);
    }
    const std::optional<int> kept =
        m_images->keep(reinterpret_cast<const std::uint32_t*>(picture.constBits()), width,
                       picture.height(), static_cast<int>(picture.bytesPerLine() / 4));
    if (kept) m_pictures.emplace(piece.key, *kept);
    return kept;
}

}  // namespace kavro
