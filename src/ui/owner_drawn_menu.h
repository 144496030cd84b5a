#pragma once

#include <QMenu>
#include <functional>
#include <memory>
#include <unordered_map>

#include "ui/canvas.h"

class QAction;

namespace kavro {

// Asks for an entry's size. width and height come in as what the toolkit
// would give the caption; the handler sets what the entry needs.
using EntryMeasureHandler =
    std::function<void(QAction& entry, Canvas& canvas, int& width, int& height)>;
// Paints the whole of the entry's rectangle on the surface.
using EntryDrawHandler =
    std::function<void(QAction& entry, Canvas& canvas, const Rect& rect, bool selected)>;

// A popup menu whose entries measure and paint themselves: for an entry with
// handlers the toolkit draws nothing of the entry, only the frame around
// them all. Before each drawing call the surface carries the menu font and
// the menu-text colour, or the highlight-text colour for the highlighted
// entry, and a black pen.
class OwnerDrawnMenu final : public QMenu {
  public:
    // What the menu adds to the width an entry asks for, as room for a mark
    // at its left.
    static constexpr int kWidthMargin = 12;

    explicit OwnerDrawnMenu(QWidget* parent);
    ~OwnerDrawnMenu() override;

    // Set before the menu is first shown: the toolkit measures the entries
    // once and keeps their sizes until the entries themselves change.
    void setEntryHandlers(const QAction& entry, EntryMeasureHandler measure, EntryDrawHandler draw);

  protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

  private:
    class Style;
    struct Handlers {
        EntryMeasureHandler measure;
        EntryDrawHandler draw;
    };

    const Handlers* handlersOf(const QAction& entry) const;

    std::unordered_map<const QAction*, Handlers> m_handlers;
    // The widget keeps only a guarded pointer to its style, so the style may
    // go before the menu's own teardown.
    std::unique_ptr<Style> m_style;
};

}  // namespace kavro
