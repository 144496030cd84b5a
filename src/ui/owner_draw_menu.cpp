#include "ui/owner_draw_menu.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace kavro {

// Hands the entries' measuring and drawing to their handlers and fixes the
// frame around them at one pixel with no margins, so that the entries' own
// geometry is the menu's whatever the desktop style.
class TOwnerDrawMenu::Style final : public QProxyStyle {
  public:
    explicit Style(const TOwnerDrawMenu& menu) : m_menu(menu) {}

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
        QAction* entry = nullptr;
        const Handlers* handlers = type == CT_MenuItem ? Find(option, entry) : nullptr;
        if (handlers == nullptr || !handlers->OnMeasureItem)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        // Measuring needs no pixels; the surface is there for its font.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        TCanvas canvas(painter);
        canvas.Font = qstyleoption_cast<const QStyleOptionMenuItem*>(option)->font;
        int width = size.width();
        int height = size.height();
        handlers->OnMeasureItem(*entry, canvas, width, height);
        return {width + kWidthMargin, height};
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QAction* entry = nullptr;
        const Handlers* handlers = element == CE_MenuItem ? Find(option, entry) : nullptr;
        if (handlers == nullptr || !handlers->OnDrawItem) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const bool selected = (item->state & State_Selected) != 0;
        painter->save();
        TCanvas canvas(*painter);
        canvas.Font = item->font;
        canvas.TextColor =
            item->palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
        canvas.BrushColor = item->palette.color(selected ? QPalette::Highlight : QPalette::Window);
        handlers->OnDrawItem(*entry, canvas, TRect::FromQRect(item->rect), selected);
        painter->restore();
    }

  private:
    // The menu marks each entry's option with the entry itself.
    const Handlers* Find(const QStyleOption* option, QAction*& entry) const {
        if (qstyleoption_cast<const QStyleOptionMenuItem*>(option) == nullptr) return nullptr;
        entry = qobject_cast<QAction*>(option->styleObject);
        return entry != nullptr ? m_menu.HandlersOf(*entry) : nullptr;
    }

    const TOwnerDrawMenu& m_menu;
};

TOwnerDrawMenu::TOwnerDrawMenu(QWidget* parent)
    : QMenu(parent), m_style(std::make_unique<Style>(*this)) {
    setStyle(m_style.get());
}

TOwnerDrawMenu::~TOwnerDrawMenu() = default;

void TOwnerDrawMenu::SetItemHandlers(const QAction& entry, TMenuMeasureItemEvent OnMeasureItem,
                                     TMenuDrawItemEvent OnDrawItem) {
    m_handlers[&entry] = {std::move(OnMeasureItem), std::move(OnDrawItem)};
}

void TOwnerDrawMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    // The style finds the entry's handlers through the object the option is
    // for, and hands such options on to no other style.
    if (option != nullptr && action != nullptr) option->styleObject = const_cast<QAction*>(action);
}

const TOwnerDrawMenu::Handlers* TOwnerDrawMenu::HandlersOf(const QAction& entry) const {
    const auto found = m_handlers.find(&entry);
    return found != m_handlers.end() ? &found->second : nullptr;
}

}  // namespace kavro
