#include "ui/balloon_hints.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QTextLayout>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "ui/bgr_color.h"
#include "ui/window_placement.h"

namespace kavro {

namespace {

constexpr const char* kHintShown = "kavroHintShown";
constexpr const char* kHintText = "kavroHintText";
// How wide a balloon may grow where no screen says.
constexpr int kUnboundedWidth = 4096;

bool hasHint(const QWidget& widget) { return widget.property(kHintText).isValid(); }

// The widget itself, or the nearest one of its window that holds it and has
// a hint.
QWidget* hintControlOf(QWidget& widget) {
    for (QWidget* candidate = &widget; candidate != nullptr;
         candidate = candidate->isWindow() ? nullptr : candidate->parentWidget()) {
        if (hasHint(*candidate)) return candidate;
    }
    return nullptr;
}

}  // namespace

void setHint(QWidget& widget, const QString& text) { widget.setProperty(kHintText, text); }

QString hintText(const QWidget& widget) { return widget.property(kHintText).toString(); }

void setHintShown(QWidget& widget, bool shown) { widget.setProperty(kHintShown, shown); }

bool isHintShown(const QWidget& widget) {
    const QVariant shown = widget.property(kHintShown);
    return !shown.isValid() || shown.toBool();
}

BalloonPlacement balloonPlacement(QPoint pointer, QSize balloon, const QRect& room) {
    const QRect below(pointer + QPoint(-kBalloonTipX, kBalloonBelowPointer), balloon);
    if (!room.isValid()) return {below.topLeft(), BalloonTail::Up};
    // The tip is the balloon's lowest row when its tail points down.
    const QRect above(pointer + QPoint(-kBalloonTipX, -kBalloonAbovePointer - balloon.height() + 1),
                      balloon);
    if (below.bottom() > room.bottom() && above.top() >= room.top())
        return {movedInside(above, room), BalloonTail::Down};
    return {movedInside(below, room), BalloonTail::Up};
}

QRect balloonRoom(QPoint pointer) {
    if (const QScreen* screen = QGuiApplication::screenAt(pointer))
        return screen->availableGeometry();
    // A pointer in no screen's area (beside screens of unequal sizes): the
    // nearest screen takes the balloon.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> areas;
    for (const QScreen* screen : screens) areas.append(screen->geometry());
    const std::optional<QRect> nearest = nearestScreen(QRect(pointer, QSize(1, 1)), areas);
    if (!nearest) return {};
    return screens[areas.indexOf(*nearest)]->availableGeometry();
}

QString shortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

// A rectangle with a small tail near the left end of its upper edge,
// pointing up at the pointer, or of its lower edge, pointing down at it. The
// window takes the balloon's own shape and lets the pointer through to what
// lies beneath.
class BalloonHints::Balloon final : public QWidget {
  public:
    Balloon()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::WindowTransparentForInput) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        m_font.setFamily(QStringLiteral("Times New Roman"));
        m_font.setPixelSize(17);
    }

    QString text() const { return m_text; }

    // The text, wrapped where it would make the balloon wider than the room
    // given: at the spaces between words, and inside a word (or a run of
    // characters with no spaces, as a long clipboard text may be) only
    // where a word alone is too wide. The balloon takes its size from it;
    // its picture comes with the tail's direction.
    void setText(const QString& text, int maxWidth) {
        m_text = text;
        m_layout.setText(shownText(text));
        m_layout.setFont(m_font);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        const int lineWidth = std::max(1, maxWidth - 2 * (1 + kPaddingX));
        qreal textHeight = 0;
        qreal textWidth = 0;
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, textHeight));
            textHeight += line.height();
            textWidth = std::max(textWidth, line.naturalTextWidth());
        }
        m_layout.endLayout();
        const int shownWidth = std::min(lineWidth, static_cast<int>(std::ceil(textWidth)));
        const int width = std::max(shownWidth + 2 * (1 + kPaddingX),
                                   kBalloonTipX + kTailHalfBase + 1 + kPaddingX);
        const int height =
            kTailHeight + static_cast<int>(std::ceil(textHeight)) + 2 * (1 + kPaddingY);
        setFixedSize(width, height);
    }

    // Draws the balloon of the text set, its tail pointing as given.
    void pointTail(BalloonTail tail) {
        m_picture = drawPicture(size(), tail);
        setMask(QBitmap::fromImage(m_picture.createAlphaMask()));
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

  private:
    static constexpr int kTailHeight = 8;
    static constexpr int kTailHalfBase = 6;
    static constexpr int kPaddingX = 4;
    static constexpr int kPaddingY = 2;
    static constexpr QColor kFill = bgrColor(0xEAF8E7);
    static constexpr QColor kOutline = bgrColor(0x800000);  // navy
    static constexpr QColor kTextColor = bgrColor(0xD25F2D);

    // Line breaks of any convention start a new line in the balloon.
    static QString shownText(QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        text.replace(u'\n', QChar::LineSeparator);
        return text;
    }

    // Painted once per showing on a transparent ground, so that the window's
    // shape can be taken from exactly the pixels painted. The body's outline
    // runs round from its top left corner, the tail standing out of the
    // upper or the lower edge.
    QImage drawPicture(QSize size, BalloonTail tail) const {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        const int right = size.width() - 1;
        const int bottom = size.height() - 1;
        const int bodyTop = tail == BalloonTail::Up ? kTailHeight : 0;
        const int bodyBottom = tail == BalloonTail::Up ? bottom : bottom - kTailHeight;
        const int tailLeft = kBalloonTipX - kTailHalfBase;
        const int tailRight = kBalloonTipX + kTailHalfBase;
        QPolygon outline({{0, bodyTop}});
        if (tail == BalloonTail::Up)
            outline << QPoint(tailLeft, bodyTop) << QPoint(kBalloonTipX, 0)
                    << QPoint(tailRight, bodyTop);
        outline << QPoint(right, bodyTop) << QPoint(right, bodyBottom);
        if (tail == BalloonTail::Down)
            outline << QPoint(tailRight, bodyBottom) << QPoint(kBalloonTipX, bottom)
                    << QPoint(tailLeft, bodyBottom);
        outline << QPoint(0, bodyBottom);
        QPainter painter(&picture);
        painter.setPen(QPen(kOutline, 1));
        painter.setBrush(kFill);
        painter.drawPolygon(outline);
        // The text stays inside the outline, also where a glyph reaches past
        // the width it is laid out in.
        painter.setClipRect(QRect(1, bodyTop + 1, right - 1, bodyBottom - bodyTop - 1));
        painter.setPen(kTextColor);
        m_layout.draw(&painter, QPointF(1 + kPaddingX, bodyTop + 1 + kPaddingY));
        return picture;
    }

    QFont m_font;
    QString m_text;
    QTextLayout m_layout;
    QImage m_picture;
};

BalloonHints::BalloonHints() {
    m_pauseTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    // A coarse timer may fire a little early.
    m_pauseTimer.setTimerType(Qt::PreciseTimer);
    m_hideTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { showBalloon(); });
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { hideBalloon(); });
}

BalloonHints::BalloonHints(QCoreApplication& application) : BalloonHints() {
    application.installEventFilter(this);
}

BalloonHints::~BalloonHints() = default;

const QWidget* BalloonHints::balloon() const {
    return m_balloon != nullptr && m_balloon->isVisible() ? m_balloon.get() : nullptr;
}

QString BalloonHints::balloonText() const {
    return balloon() != nullptr ? m_balloon->text() : QString();
}

bool BalloonHints::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            return true;
        case QEvent::Enter: {
            // The pointer may come straight from another window onto a
            // control and rest there: no move follows, only the entering.
            const auto* enter = static_cast<QEnterEvent*>(event);
            if (watched->isWidgetType() && QGuiApplication::mouseButtons() == Qt::NoButton)
                trackPointer(*static_cast<QWidget*>(watched), enter->position().toPoint(),
                             enter->globalPosition().toPoint());
            break;
        }
        case QEvent::MouseMove: {
            // Moves over controls that do not track the mouse reach the
            // application's filters too, with no button held.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (watched->isWidgetType() && mouse->buttons() == Qt::NoButton)
                trackPointer(*static_cast<QWidget*>(watched), mouse->position().toPoint(),
                             mouse->globalPosition().toPoint());
            break;
        }
        case QEvent::Leave:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                watched != m_balloon.get())
                cancelHint();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (watched->isWidgetType()) cancelHint();
            break;
        case QEvent::Hide:
            if (watched == m_control) cancelHint();
            break;
        default:
            break;
    }
    return false;
}

void BalloonHints::trackPointer(QWidget& widget, QPoint local, QPoint global) {
    if (&widget == m_balloon.get()) return;
    m_pointer = global;
    // A move that a child left to its parent names the parent; the child
    // under the pointer is the control.
    QWidget* under = widget.childAt(local);
    QWidget* control = hintControlOf(under != nullptr ? *under : widget);
    if (control == m_control) return;
    const bool balloonWasUp = balloon() != nullptr;
    m_pauseTimer.stop();
    m_hideTimer.stop();
    hideBalloon();
    m_control = control;
    if (control != nullptr) scheduleBalloon(balloonWasUp ? hintShortPause : hintPause);
}

void BalloonHints::scheduleBalloon(int pause) {
    if (pause <= 0)
        showBalloon();
    else
        m_pauseTimer.start(pause);
}

void BalloonHints::showBalloon() {
    if (m_control == nullptr || !m_control->isVisible() || !isHintShown(*m_control)) return;
    const QString text = shortHint(hintText(*m_control));
    if (text.isEmpty()) return;
    if (m_balloon == nullptr) m_balloon = std::make_unique<Balloon>();
    const QRect room = balloonRoom(m_pointer);
    m_balloon->setText(text, room.isValid() ? room.width() : kUnboundedWidth);
    const BalloonPlacement placement = balloonPlacement(m_pointer, m_balloon->size(), room);
    m_balloon->pointTail(placement.tail);
    m_balloon->move(placement.topLeft);
    m_balloon->show();
    m_balloon->raise();
    m_hideTimer.start(hintHidePause);
}

void BalloonHints::hideBalloon() {
    if (m_balloon != nullptr) m_balloon->hide();
}

void BalloonHints::cancelHint() {
    m_pauseTimer.stop();
    m_hideTimer.stop();
    hideBalloon();
    m_control = nullptr;
}

}  // namespace kavro
