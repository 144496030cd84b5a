#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace kavro {

// Where a window of the given outer size sits centred on a screen: never
// left of or above the screen's corner, also when the window is the larger.
QPoint centredOnScreen(const QRect& screen, const QSize& window);

// The screen nearest to a rectangle: the first of those it overlaps, else the
// one the shortest way off. None when there are no screens.
std::optional<QRect> nearestScreen(const QRect& window, const QList<QRect>& screens);

// Where a window's top-left corner goes so that the whole window lies inside
// a screen, moved the shortest way; a window larger than the screen keeps its
// top-left corner on the screen's.
QPoint movedInside(const QRect& window, const QRect& screen);

// The screen a window must be moved into because no screen shows any part of
// it (a monitor that is gone, a laptop undocked): the nearest one. None when
// some screen shows part of it, or there is no screen at all; then the window
// stays where it is.
std::optional<QRect> screenToBringInto(const QRect& window, const QList<QRect>& screens);

// The geometries of the desktop's screens, the primary one first.
QList<QRect> screenGeometries();

// The frame that the window manager gave a window of ours other than the one
// named, as a stand-in for the frame it is about to give that one: a window
// learns its own frame only once it has been framed, after it is placed.
// Empty while no window of ours has a frame.
QMargins frameOfAnotherWindow(const QWidget& except);

// Runs an action once, as soon as the window manager has framed a top-level
// window and its frame is known. A window that shows without a frame (no
// window manager, or one that draws none) never runs it.
void whenFramed(QWidget& window, std::function<void()> action);

// A top-level window's frame on the screen, from the frame its native window
// reports. QWidget::frameGeometry() and QWidget::move() go by the widget's
// own copy of the frame, which the toolkit brings up to date on some events
// only: right after framing it can be wrong, and so is the place they give.
QRect frameRect(const QWidget& window);

// Moves a top-level window so that its frame's top-left corner stands on a
// point: the frame given, or the one the window has now.
void moveFrameTo(QWidget& window, const QPoint& corner, const QMargins& frame);
void moveFrameTo(QWidget& window, const QPoint& corner);

// Centres a top-level window, frame included, on the primary screen. Called
// before the window is first mapped, so it never shows elsewhere first.
void centreOnPrimaryScreen(QWidget& window);

// Moves a top-level window to a place it was given before, such as a stored
// one. A place that no screen shows any part of (a monitor that is gone, a
// laptop undocked) would leave the window where nobody can reach it, so the
// window goes into the nearest screen instead, frame included once the
// window manager has framed it. Every other place is used as given, also one
// that shows only part of the window.
void moveWithinReach(QWidget& window, const QPoint& corner);

// Shows a top-level window and brings it to the front: restored when it is
// minimised, raised above the others and activated.
void bringToFront(QWidget& window);

}  // namespace kavro
