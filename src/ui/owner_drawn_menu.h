#pragma once

#include <QMenu>
#include <memory>

namespace kavro {

// A popup menu whose entries the strip menu's painter sizes and draws by
// their kind (see menu_entry_painter.h): a separator, a checkable entry or a
// command. The toolkit draws nothing of the entries, only the frame around
// them all.
class OwnerDrawnMenu final : public QMenu {
  public:
    explicit OwnerDrawnMenu(QWidget* parent);
    ~OwnerDrawnMenu() override;

  private:
    class Style;
    // The widget keeps only a guarded pointer to its style, so the style may
    // go before the menu's own teardown.
    std::unique_ptr<Style> m_style;
};

}  // namespace kavro
