#include "ui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace kavro {

namespace {

// How far a rectangle lies off another, squared; 0 where they overlap.
std::int64_t squaredDistance(const QRect& window, const QRect& screen) {
    const auto gap = [](int lowA, int highA, int lowB, int highB) -> std::int64_t {
        if (highA < lowB) return std::int64_t{lowB} - highA;
        if (highB < lowA) return std::int64_t{lowA} - highB;
        return 0;
    };
    const std::int64_t dx = gap(window.left(), window.right(), screen.left(), screen.right());
    const std::int64_t dy = gap(window.top(), window.bottom(), screen.top(), screen.bottom());
    return dx * dx + dy * dy;
}

QMargins frameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// Watches a window until the window manager has framed it. The frame is
// known from the move that framing causes, at the latest when the window
// first paints; a window that paints while it still has none gets no frame.
// It never waits longer, so a later move by the user is left alone.
class FrameWatch final : public QObject {
  public:
    FrameWatch(QWidget& window, std::function<void()> action)
        : QObject(&window), m_window(window), m_action(std::move(action)) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_window || m_done) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Paint) return false;
        if (!frameOf(m_window).isNull()) {
            finish();
            m_action();
        } else if (type == QEvent::Paint) {
            finish();
        }
        return false;
    }

  private:
    void finish() {
        m_done = true;
        m_window.removeEventFilter(this);
        deleteLater();
    }

    QWidget& m_window;
    std::function<void()> m_action;
    bool m_done{false};
};

}  // namespace

QPoint centredOnScreen(const QRect& screen, const QSize& window) {
    return screen.topLeft() + QPoint(std::max(0, (screen.width() - window.width()) / 2),
                                     std::max(0, (screen.height() - window.height()) / 2));
}

std::optional<QRect> nearestScreen(const QRect& window, const QList<QRect>& screens) {
    std::optional<QRect> nearest;
    std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
    for (const QRect& screen : screens) {
        const std::int64_t distance = squaredDistance(window, screen);
        if (distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QPoint movedInside(const QRect& window, const QRect& screen) {
    const int x = std::clamp(window.x(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - window.width()));
    const int y = std::clamp(window.y(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - window.height()));
    return {x, y};
}

std::optional<QRect> screenToBringInto(const QRect& window, const QList<QRect>& screens) {
    const bool shown = std::any_of(screens.begin(), screens.end(),
                                   [&](const QRect& screen) { return screen.intersects(window); });
    if (shown) return std::nullopt;
    return nearestScreen(window, screens);
}

QList<QRect> screenGeometries() {
    QList<QRect> geometries;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        geometries.append(primary->geometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) geometries.append(screen->geometry());
    return geometries;
}

QMargins frameOfAnotherWindow(const QWidget& except) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &except || !window->isVisible()) continue;
        const QMargins frame = frameOf(*window);
        if (!frame.isNull()) return frame;
    }
    return {};
}

void whenFramed(QWidget& window, std::function<void()> action) {
    // Some platforms know the frame before the window shows.
    if (!frameOf(window).isNull()) {
        action();
        return;
    }
    new FrameWatch(window, std::move(action));
}

QRect frameRect(const QWidget& window) { return window.geometry().marginsAdded(frameOf(window)); }

void moveFrameTo(QWidget& window, const QPoint& corner, const QMargins& frame) {
    // The client area's place, which the window manager keeps as given
    // however large the frame it adds turns out to be.
    const QPoint clientCorner = corner + QPoint(frame.left(), frame.top());
    if (window.geometry().topLeft() != clientCorner)
        window.setGeometry(QRect(clientCorner, window.size()));
}

void moveFrameTo(QWidget& window, const QPoint& corner) {
    moveFrameTo(window, corner, frameOf(window));
}

void centreOnPrimaryScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    const QMargins frame = frameOfAnotherWindow(window);
    moveFrameTo(window, centredOnScreen(area, window.size().grownBy(frame)), frame);
    // Should this window's own frame differ from the stand-in's, it is
    // centred once more as soon as the frame is known.
    whenFramed(window, [&window, area] {
        moveFrameTo(window, centredOnScreen(area, frameRect(window).size()));
    });
}

void moveWithinReach(QWidget& window, const QPoint& corner) {
    window.move(corner);
    const std::optional<QRect> screen =
        screenToBringInto(QRect(window.pos(), window.size()), screenGeometries());
    if (!screen) return;
    window.move(movedInside(QRect(window.pos(), window.size()), *screen));
    // The frame is known only once the window manager has framed the window;
    // then the whole window, frame included, is kept inside.
    whenFramed(window, [&window, area = *screen] {
        moveFrameTo(window, movedInside(frameRect(window), area));
    });
}

void bringToFront(QWidget& window) {
    // A minimised window stays visible to the toolkit, so showing it alone
    // leaves it minimised.
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace kavro
