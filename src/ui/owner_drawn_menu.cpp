#include "ui/owner_drawn_menu.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace kavro {

// Hands the entries' measuring and drawing to their handlers and fixes the
// frame around them at one pixel with no margins, so that the entries' own
// geometry is the menu's whatever the desktop style.
class OwnerDrawnMenu::Style final : public QProxyStyle {
  public:
    explicit Style(const OwnerDrawnMenu& menu) : m_menu(menu) {}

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
        const Handlers* handlers = type == CT_MenuItem ? handlersFor(option, entry) : nullptr;
        if (handlers == nullptr || !handlers->measure)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        // Measuring needs no pixels; the surface is there for its font.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        Canvas canvas(painter);
        canvas.font = qstyleoption_cast<const QStyleOptionMenuItem*>(option)->font;
        int width = size.width();
        int height = size.height();
        handlers->measure(*entry, canvas, width, height);
        return {width + kWidthMargin, height};
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QAction* entry = nullptr;
        const Handlers* handlers = element == CE_MenuItem ? handlersFor(option, entry) : nullptr;
        if (handlers == nullptr || !handlers->draw) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const bool selected = (item->state & State_Selected) != 0;
        painter->save();
        Canvas canvas(*painter);
        canvas.font = item->font;
        canvas.textColor =
            item->palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
        canvas.brushColor = item->palette.color(selected ? QPalette::Highlight : QPalette::Window);
        handlers->draw(*entry, canvas, Rect::fromQRect(item->rect), selected);
        painter->restore();
    }

  private:
    // The menu marks each entry's option with the entry itself.
    const Handlers* handlersFor(const QStyleOption* option, QAction*& entry) const {
        if (qstyleoption_cast<const QStyleOptionMenuItem*>(option) == nullptr) return nullptr;
        entry = qobject_cast<QAction*>(option->styleObject);
        return entry != nullptr ? m_menu.handlersOf(*entry) : nullptr;
    }

    const OwnerDrawnMenu& m_menu;
};

OwnerDrawnMenu::OwnerDrawnMenu(QWidget* parent)
    : QMenu(parent), m_style(std::make_unique<Style>(*this)) {
    setStyle(m_style.get());
}

OwnerDrawnMenu::~OwnerDrawnMenu() = default;

void OwnerDrawnMenu::setEntryHandlers(const QAction& entry, EntryMeasureHandler measure,
                                      EntryDrawHandler draw) {
    m_handlers[&entry] = {std::move(measure), std::move(draw)};
}

void OwnerDrawnMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    // The style finds the entry's handlers through the object the option is
    // for, and hands such options on to no other style.
    if (option != nullptr && action != nullptr) option->styleObject = const_cast<QAction*>(action);
}

const OwnerDrawnMenu::Handlers* OwnerDrawnMenu::handlersOf(const QAction& entry) const {
    const auto found = m_handlers.find(&entry);
    return found != m_handlers.end() ? &found->second : nullptr;
}

}  // namespace kavro
