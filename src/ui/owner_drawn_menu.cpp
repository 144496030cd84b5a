/*
 * Gives a popup menu its own look through a private proxy style that the menu owns and installs on
 * itself. When the toolkit asks for an entry's size or drawing, the style turns the style option
 * into a MenuEntry and passes it to the shared painter functions. Requests about anything else go
 * on to the base style.
 */
#include "ui/owner_drawn_menu.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "ui/menu_entry_painter.h"

namespace kavro {

namespace {

// The separator test comes first, so a separator whose action is also checkable still counts as a
// separator and gets no room for a mark.
MenuEntryKind kindOf(const QStyleOptionMenuItem& item) {
    if (item.menuItemType == QStyleOptionMenuItem::Separator) return MenuEntryKind::Separator;
    if (item.checkType != QStyleOptionMenuItem::NotCheckable) return MenuEntryKind::Checkable;
    return MenuEntryKind::Command;
}

}  // namespace

// Sizes and draws the entries with the strip menu's painter and fixes the
// frame around them at one pixel with no margins, so that the entries' own
// geometry is the menu's whatever the desktop style.
class OwnerDrawnMenu::Style final : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_MenuPanelWidth:
                return 1;
            case PM_MenuHMargin:
            case PM_MenuVMargin:
                return 0;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || item == nullptr)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        // The size the toolkit proposes is ignored. The mark and the text colour keep their
        // defaults here, as only kind, caption and font are passed for measuring.
        return menuEntrySize({kindOf(*item), item->text, item->font});
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || item == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const bool selected = (item->state & State_Selected) != 0;
        const QColor textColor =
            item->palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
        paintMenuEntry(*painter, item->rect,
                       {kindOf(*item), item->text, item->font, item->checked, textColor});
    }
};

OwnerDrawnMenu::OwnerDrawnMenu(QWidget* parent)
    : QMenu(parent), m_style(std::make_unique<Style>()) {
    setStyle(m_style.get());
}

// Defined here because the unique_ptr can delete Style only where that class is complete; the
// header merely declares it.
OwnerDrawnMenu::~OwnerDrawnMenu() = default;

}  // namespace kavro
