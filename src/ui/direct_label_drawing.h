#pragma once

#include <QColor>
#include <QObject>
#include <QRawFont>
#include <QSize>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/window_images.h"
#include "ui/alphabet_layout.h"

class QRegion;
class QWidget;
class QWindow;

namespace kavro {

// Shows a label's new text in its window without the toolkit's paint, from
// pictures of pieces of the label that the toolkit drew once and the display
// keeps. The label is cut at columns where no glyph leaves a mark, into
// pieces of one or more glyphs and the plain face between them; a new text
// copies only the pieces that differ from those shown, mostly the last digit
// or two. A picture is drawn with the label's own font, pen and glyph places,
// so that the pixels are those of the label's own paint.
//
// The toolkit keeps a picture of the window of its own and shows it again
// where the window is uncovered, so each exposure of the window has the
// label paint itself anew. Where the label cannot be drawn so (not shown, a
// changed size, a widget over it, scaled pixels), the label paints.
class DirectLabelDrawing final : public QObject {
  public:
    // What the label paints.
    struct Paint {
        const QString& text;
        int flags;
        QColor face;
        QColor pen;
    };

    DirectLabelDrawing(QWidget& label, std::unique_ptr<WindowImages> images);
    ~DirectLabelDrawing() override;

    // Shows the text, laid out by the label's layout, and returns true; false
    // where the label must paint it.
    bool draw(AlphabetLayout& layout, const Paint& paint);
    // The label painted the text in the region.
    void painted(AlphabetLayout& layout, const Paint& paint, const QRegion& region);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A piece of the label, from `left` across its picture's width; its key
    // is the width and each glyph with its place in the piece, which decide
    // the piece's pixels.
    struct Piece {
        int left{0};
        std::vector<std::int32_t> key;
        bool operator==(const Piece&) const = default;
    };
    // What a picture is drawn with, beside its key.
    struct Context {
        QRawFont font;
        QColor face;
        QColor pen;
        int height{0};
        bool operator==(const Context&) const = default;
    };

    // Whether the label can be drawn so at all: shown, unscaled, its window
    // shown, and nothing over it.
    bool isDrawable();
    bool isUncovered() const;
    // The pieces of the text into m_next; false where the layout declines.
    bool piecesOf(AlphabetLayout& layout, const Paint& paint);
    // The columns a glyph marks, at a place whose whole pixels are cut off,
    // from that whole pixel on.
    std::pair<int, int> inkOf(std::uint32_t glyph, int fraction64, int y64);
    std::optional<int> pictureOf(const Piece& piece);

    QWidget& m_label;
    const std::unique_ptr<WindowImages> m_images;
    QWindow* m_watched{nullptr};
    Context m_context;
    // The pieces the window shows, where they are known, and those of the
    // next text; each keeps its room from text to text.
    std::vector<Piece> m_shown;
    bool m_shownKnown{false};
    QSize m_shownSize;
    std::vector<Piece> m_next;
    // The kept pictures by key; a tick looks up the piece or two it changes.
    struct KeyHash {
        std::size_t operator()(const std::vector<std::int32_t>& key) const;
    };
    std::unordered_map<std::vector<std::int32_t>, int, KeyHash> m_pictures;
    // The columns each glyph marks at each 1/64 of a pixel of its place, as
    // far as learnt, by glyph and height: a label shows a dozen glyphs.
    struct GlyphInks {
        std::uint32_t glyph;
        int y64;
        std::uint64_t known{0};
        std::array<std::pair<int, int>, 64> columns{};
    };
    std::vector<GlyphInks> m_inks;
};

}  // namespace kavro
