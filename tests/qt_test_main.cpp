#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

// Widget tests need one application object for the whole run. They compare
// pictures of text, so fontconfig is pointed at the pinned fonts before the
// toolkit reads its configuration.
int main(int argc, char* argv[]) {
    setenv("FONTCONFIG_FILE", KAVRO_PINNED_FONTS_CONF, 1);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
