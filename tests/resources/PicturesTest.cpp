/*
 * Checks the pictures the program hands out by sampling a few pixels of each instead of comparing
 * whole images: five small bitmaps by their resource id, and the application icon at four sizes.
 */
#include "resources/gui/Pictures.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

TEST(Pictures, BeamAndLinkBitmaps)
{
    struct Case {
        int id;
        QColor centre;
    };
    const Case cases[] = {
        {res::BeamBitmapEmpty, QColor(241, 241, 241)},  {res::BeamBitmapClear, QColor(71, 215, 5)},
        {res::BeamBitmapMasked, QColor(168, 167, 167)}, {res::BeamBitmapBlocked, QColor(250, 27, 6)},
        {res::LinkBitmapClosed, QColor(200, 30, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QImage image = kestraBitmap(c.id);
        EXPECT_EQ(image.size(), QSize(14, 14));
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
        // In a 14 by 14 picture (7, 7) lies in the coloured middle and (0, 0) on the surround,
        // grey 241 in each. The empty beam has that grey in both places.
        EXPECT_EQ(image.pixelColor(7, 7), c.centre);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(241, 241, 241));
    }
    EXPECT_TRUE(kestraBitmap(151).isNull());
}

TEST(Pictures, AppIconAtEverySize)
{
    // The environment variable must be set before the application is constructed, since Qt picks
    // its platform plugin then. argc and argv are static because QGuiApplication keeps references
    // to them for its whole life.
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_resources";
        static char *argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    const QIcon icon = kestraAppIcon();
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = kestraAppIconImage(size);
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);                 // rounded corner
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 4)), 255); // drawn inside
    }
}
