#include "ui/hints.h"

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

bool HasHint(const QWidget& widget) { return widget.property(kHintText).isValid(); }

// The widget itself, or the nearest one of its window that holds it and has
// a hint.
QWidget* HintControlOf(QWidget& widget) {
    for (QWidget* candidate = &widget; candidate != nullptr;
         candidate = candidate->isWindow() ? nullptr : candidate->parentWidget()) {
        if (HasHint(*candidate)) return candidate;
    }
    return nullptr;
}

}  // namespace

void SetHint(QWidget& widget, const QString& text) { widget.setProperty(kHintText, text); }

QString HintText(const QWidget& widget) { return widget.property(kHintText).toString(); }

void SetHintShown(QWidget& widget, bool shown) { widget.setProperty(kHintShown, shown); }

bool HintShown(const QWidget& widget) {
    const QVariant shown = widget.property(kHintShown);
    return !shown.isValid() || shown.toBool();
}

QString GetShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

// A rectangle with a small tail on its upper edge near the left end, pointing
// up at the pointer. The window takes the balloon's own shape and lets the
// pointer through to what lies beneath.
class TAppHintN::TBalloon final : public QWidget {
  public:
    // Where the tail's tip lies in the window, and how far below the
    // pointer's hot spot it sits, clear of the pointer's own picture.
    static constexpr QPoint kTip{10, 0};
    static constexpr int kBelowPointer = 16;

    TBalloon()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::WindowTransparentForInput) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        m_font.setFamily(QStringLiteral("Times New Roman"));
        m_font.setPixelSize(17);
    }

    QString Text() const { return m_text; }

    void SetText(const QString& text) {
        m_text = text;
        const QRect textBox =
            QFontMetrics(m_font).boundingRect(QRect(0, 0, 4096, 4096), kTextFlags, text);
        const int width = std::max(textBox.width() + 2 * (1 + kPaddingX),
                                   kTip.x() + kTailHalfBase + 1 + kPaddingX);
        const int height = kTailHeight + textBox.height() + 2 * (1 + kPaddingY);
        m_picture = Draw(QSize(width, height));
        setFixedSize(m_picture.size());
        setMask(QBitmap::fromImage(m_picture.createAlphaMask()));
        update();
    }

    // The window's top-left corner for a pointer at the given place: the tip
    // below the pointer, the whole balloon on the pointer's screen.
    QPoint PlaceFor(QPoint pointer) const {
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
    static constexpr QColor kFill = BgrColor(0xEAF8E7);
    static constexpr QColor kOutline = BgrColor(0x800000);  // navy
    static constexpr QColor kTextColor = BgrColor(0xD25F2D);

    // Painted once per text on a transparent ground, so that the window's
    // shape can be taken from exactly the pixels painted.
    QImage Draw(QSize size) const {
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

TAppHintN::TAppHintN() {
    m_pauseTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    // A coarse timer may fire a little early.
    m_pauseTimer.setTimerType(Qt::PreciseTimer);
    m_hideTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { ShowBalloon(); });
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { HideBalloon(); });
}

TAppHintN::TAppHintN(QCoreApplication& application) : TAppHintN() {
    application.installEventFilter(this);
}

TAppHintN::~TAppHintN() = default;

const QWidget* TAppHintN::Balloon() const {
    return m_balloon != nullptr && m_balloon->isVisible() ? m_balloon.get() : nullptr;
}

QString TAppHintN::BalloonText() const {
    return Balloon() != nullptr ? m_balloon->Text() : QString();
}

bool TAppHintN::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            return true;
        case QEvent::MouseMove: {
            // Moves over controls that do not track the mouse reach the
            // application's filters too, with no button held.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (watched->isWidgetType() && mouse->buttons() == Qt::NoButton)
                PointerOver(*static_cast<QWidget*>(watched), mouse->position().toPoint(),
                            mouse->globalPosition().toPoint());
            break;
        }
        case QEvent::Leave:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                watched != m_balloon.get())
                CancelHint();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (watched->isWidgetType()) CancelHint();
            break;
        case QEvent::Hide:
            if (watched == m_control) CancelHint();
            break;
        default:
            break;
    }
    return false;
}

void TAppHintN::PointerOver(QWidget& widget, QPoint local, QPoint global) {
    if (&widget == m_balloon.get()) return;
    m_pointer = global;
    // A move that a child left to its parent names the parent; the child
    // under the pointer is the control.
    QWidget* under = widget.childAt(local);
    QWidget* control = HintControlOf(under != nullptr ? *under : widget);
    if (control == m_control) return;
    const bool balloonWasUp = Balloon() != nullptr;
    m_pauseTimer.stop();
    m_hideTimer.stop();
    HideBalloon();
    m_control = control;
    if (control != nullptr) Schedule(balloonWasUp ? HintShortPause : HintPause);
}

void TAppHintN::Schedule(int pause) {
    if (pause <= 0)
        ShowBalloon();
    else
        m_pauseTimer.start(pause);
}

void TAppHintN::ShowBalloon() {
    if (m_control == nullptr || !m_control->isVisible() || !HintShown(*m_control)) return;
    const QString text = GetShortHint(HintText(*m_control));
    if (text.isEmpty()) return;
    if (m_balloon == nullptr) m_balloon = std::make_unique<TBalloon>();
    m_balloon->SetText(text);
    m_balloon->move(m_balloon->PlaceFor(m_pointer));
    m_balloon->show();
    m_balloon->raise();
    m_hideTimer.start(HintHidePause);
}

void TAppHintN::HideBalloon() {
    if (m_balloon != nullptr) m_balloon->hide();
}

void TAppHintN::CancelHint() {
    m_pauseTimer.stop();
    m_hideTimer.stop();
    HideBalloon();
    m_control = nullptr;
}

}  // namespace kavro
