#include "ui/balloon_hints.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "ui/bgr_color.h"

namespace kavro {

namespace {

constexpr const char* kHintShown = "kavroHintShown";
constexpr const char* kHintText = "kavroHintText";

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

QString shortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

// A rectangle with a small tail on its upper edge near the left end, pointing
// up at the pointer. The window takes the balloon's own shape and lets the
// pointer through to what lies beneath.
class BalloonHints::Balloon final : public QWidget {
  public:
    // Where the tail's tip lies in the window, and how far below the
    // pointer's hot spot it sits, clear of the pointer's own picture.
    static constexpr QPoint kTip{10, 0};
    static constexpr int kBelowPointer = 16;

    Balloon()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::WindowTransparentForInput) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        m_font.setFamily(QStringLiteral("Times New Roman"));
        m_font.setPixelSize(17);
    }

    QString text() const { return m_text; }

    void setText(const QString& text) {
        m_text = text;
        const QRect textBox =
            QFontMetrics(m_font).boundingRect(QRect(0, 0, 4096, 4096), kTextFlags, text);
        const int width = std::max(textBox.width() + 2 * (1 + kPaddingX),
                                   kTip.x() + kTailHalfBase + 1 + kPaddingX);
        const int height = kTailHeight + textBox.height() + 2 * (1 + kPaddingY);
        m_picture = drawPicture(QSize(width, height));
        setFixedSize(m_picture.size());
        setMask(QBitmap::fromImage(m_picture.createAlphaMask()));
        update();
    }

    // The window's top-left corner for a pointer at the given place: the tip
    // below the pointer, the whole balloon on the pointer's screen.
    QPoint placeFor(QPoint pointer) const {
        QPoint place = pointer + QPoint(0, kBelowPointer) - kTip;
        if (const QScreen* screen = QGuiApplication::screenAt(pointer)) {
            const QRect room = screen->availableGeometry();
            place.setX(std::clamp(place.x(), room.left(),
                                  std::max(room.left(), room.right() + 1 - width())));
            place.setY(std::clamp(place.y(), room.top(),
                                  std::max(room.top(), room.bottom() + 1 - height())));
        }
        return place;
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
    static constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    static constexpr QColor kFill = bgrColor(0xEAF8E7);
    static constexpr QColor kOutline = bgrColor(0x800000);  // navy
    static constexpr QColor kTextColor = bgrColor(0xD25F2D);

    // Painted once per text on a transparent ground, so that the window's
    // shape can be taken from exactly the pixels painted.
    QImage drawPicture(QSize size) const {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        const int right = size.width() - 1;
        const int bottom = size.height() - 1;
        const QPolygon outline({{0, kTailHeight},
                                {kTip.x() - kTailHalfBase, kTailHeight},
                                kTip,
                                {kTip.x() + kTailHalfBase, kTailHeight},
                                {right, kTailHeight},
                                {right, bottom},
                                {0, bottom}});
        QPainter painter(&picture);
        painter.setPen(QPen(kOutline, 1));
        painter.setBrush(kFill);
        painter.drawPolygon(outline);
        painter.setFont(m_font);
        painter.setPen(kTextColor);
        painter.drawText(
            QRect(1 + kPaddingX, kTailHeight + 1 + kPaddingY, size.width() - 2 * (1 + kPaddingX),
                  size.height() - kTailHeight - 2 * (1 + kPaddingY)),
            kTextFlags, m_text);
        return picture;
    }

    QFont m_font;
    QString m_text;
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
    m_balloon->setText(text);
    m_balloon->move(m_balloon->placeFor(m_pointer));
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
