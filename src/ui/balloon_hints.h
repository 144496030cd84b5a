#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <memory>

class QCoreApplication;
class QWidget;

namespace kavro {

// A control's hint text and whether it is shown. A hint that is not shown
// keeps its text, so switching it on again needs no second copy. Hints are on
// unless switched off. The text is shown as it stands, never as markup:
// hints may hold the clipboard's text.
void setHint(QWidget& widget, const QString& text);
QString hintText(const QWidget& widget);
void setHintShown(QWidget& widget, bool shown);
bool isHintShown(const QWidget& widget);

// How far from its window's left edge a balloon's tail tip lies, and how far
// the tip sits from the pointer's hot spot: below it clear of the pointer's
// own picture, above it (where the picture does not reach) just off it.
inline constexpr int kBalloonTipX = 10;
inline constexpr int kBalloonBelowPointer = 16;
inline constexpr int kBalloonAbovePointer = 4;

// Which way a balloon's tail points at the pointer: up from below it, or
// down from above it.
enum class BalloonTail { Up, Down };

struct BalloonPlacement {
    QPoint topLeft;
    BalloonTail tail;
    bool operator==(const BalloonPlacement&) const = default;
};

// Where a balloon of the given size goes for a pointer at the given place:
// its tail's tip just below the pointer, or just above it where the room
// ends too soon below, so that the balloon does not come under the pointer
// (mapped there, it would take the pointer from the control, and the hint
// with it); then moved the shortest way that keeps the whole balloon inside
// the room (when the room is valid). A balloon that fits neither below nor
// above stays below, moved inside.
BalloonPlacement balloonPlacement(QPoint pointer, QSize balloon, const QRect& room);

// The room a balloon has for a pointer at the given place: the available
// area of the screen that holds the pointer, else of the nearest screen.
// Invalid when there is no screen.
QRect balloonRoom(QPoint pointer);

// What a balloon shows of a hint: the text up to its first "|", all of it
// when it has none.
QString shortHint(const QString& hint);

// Shows the hints of every control of the program as speech balloons, in
// place of the desktop's tooltips, which it keeps from showing at all.
//
// A balloon shows hintPause milliseconds after the pointer comes onto (or
// moves about) a control whose hint is shown and not empty, just below the
// pointer (above it at the bottom of the screen), never wider than the pointer's screen (a long
// hint wraps) and always inside it, and goes after hintHidePause, or at once when the pointer
// leaves the control, a mouse button or key is pressed or the wheel turns.
// It does not come back on the same control until the pointer has been
// elsewhere. Moving to another control while a balloon is up shows the
// other's after hintShortPause. The control is the widget under the pointer,
// or the nearest one holding it that has a hint.
class BalloonHints final : public QObject {
  public:
    // Watches nothing until installed as the application's event filter.
    BalloonHints();
    // Installs itself as the application's event filter.
    explicit BalloonHints(QCoreApplication& application);
    ~BalloonHints() override;

    int hintPause{300};
    int hintHidePause{2000};
    int hintShortPause{0};

    // The balloon's window while one is up, else null, and what it shows.
    const QWidget* balloon() const;
    QString balloonText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Balloon;

    void trackPointer(QWidget& widget, QPoint local, QPoint global);
    void scheduleBalloon(int pause);
    void showBalloon();
    void hideBalloon();
    void cancelHint();

    std::unique_ptr<Balloon> m_balloon;
    // The control under the pointer, whether or not its hint shows.
    QPointer<QWidget> m_control;
    QPoint m_pointer;
    QTimer m_pauseTimer;
    QTimer m_hideTimer;
};

}  // namespace kavro
