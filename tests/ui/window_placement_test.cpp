#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <QList>
#include <QRect>
#include <optional>

namespace kavro {
namespace {

// Where the strip (282 x 26 at a stored top-left corner) ends up on the
// screens of a desktop: used as stored while any screen shows part of it,
// else moved the shortest way into the nearest screen.
TEST(ScreenToBringIntoTest, OnlyAWindowNoScreenShowsIsMovedIntoTheNearest) {
    const QRect laptop(0, 0, 1920, 1080);
    const QRect external(1920, 0, 1280, 1024);  // right of it, and less high
    const QRect above(0, -900, 1600, 900);      // a monitor stacked on top
    const QSize strip(282, 26);
    struct Case {
        const char* name;
        QList<QRect> screens;
        QPoint stored;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside a screen", {laptop}, {250, 250}, {250, 250}},
        {"one column on the screen", {laptop}, {1919, 500}, {1919, 500}},
        {"one row on the screen", {laptop}, {500, -25}, {500, -25}},
        {"one pixel past the right edge", {laptop}, {1920, 500}, {1638, 500}},
        {"on a monitor that is gone", {laptop}, {2500, 300}, {1638, 300}},
        {"far above and left", {laptop}, {-5000, -5000}, {0, 0}},
        {"below the screen", {laptop}, {100, 1200}, {100, 1054}},
        {"on the external monitor still there", {laptop, external}, {2500, 300}, {2500, 300}},
        {"below the less high monitor: its bottom is nearer",
         {laptop, external},
         {2000, 1030},
         {2000, 998}},
        {"far right of both: the nearer corner", {laptop, external}, {4000, 1050}, {2918, 998}},
        {"above the stack: the top monitor", {laptop, above}, {300, -2000}, {300, -900}},
        {"straddling two screens", {laptop, external}, {1800, 100}, {1800, 100}},
        {"no screen known", {}, {-5000, 9000}, {-5000, 9000}},
    };
    for (const Case& c : cases) {
        const QRect window(c.stored, strip);
        const std::optional<QRect> screen = screenToBringInto(window, c.screens);
        const QPoint placed = screen ? movedInside(window, *screen) : c.stored;
        EXPECT_EQ(placed, c.expected) << c.name;
        if (screen) {
            EXPECT_TRUE(screen->contains(QRect(placed, strip))) << c.name;
        }
    }
}

TEST(MovedInsideTest, AWindowLargerThanTheScreenKeepsItsCornerOnTheScreensCorner) {
    const QRect screen(100, 50, 200, 100);
    EXPECT_EQ(movedInside(QRect(-500, 900, 300, 150), screen), QPoint(100, 50));
    EXPECT_EQ(movedInside(QRect(-500, 900, 150, 150), screen), QPoint(100, 50));
    EXPECT_EQ(movedInside(QRect(900, -500, 150, 60), screen), QPoint(150, 50));
}

TEST(NearestScreenTest, PrefersTheFirstOfEquallyNearScreens) {
    const QRect left(0, 0, 100, 100);
    const QRect right(200, 0, 100, 100);
    EXPECT_EQ(nearestScreen(QRect(140, 10, 20, 20), {left, right}), left);   // as far from each
    EXPECT_EQ(nearestScreen(QRect(150, 10, 20, 20), {left, right}), right);  // nearer this one
    EXPECT_EQ(nearestScreen(QRect(150, 10, 20, 20), {}), std::nullopt);
}

}  // namespace
}  // namespace kavro
