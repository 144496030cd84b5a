#include "ui/kavro_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace kavro {
namespace {

// The icon is compiled in: it must load without any installed file.
TEST(KavroIcon, IsTheStripAcrossAStopwatchAt32Pixels) {
    const QIcon icon = kavroIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(32, 32));
    const QImage image = icon.pixmap(QSize(32, 32)).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);      // the corners are see-through
    EXPECT_EQ(image.pixelColor(2, 21), Qt::black);     // the strip
    EXPECT_EQ(image.pixelColor(16, 13).alpha(), 255);  // the watch's face
}

}  // namespace
}  // namespace kavro
