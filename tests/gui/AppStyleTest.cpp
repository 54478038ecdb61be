// The window's style: Fusion, whose overflow buttons' icons are read when
// first drawn and then look as Fusion's own.

#include "app/gui/AppStyle.h"
#include "support/OffscreenApplication.h"

#include <QImage>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

TEST(AppStyle, DrawsTheOverflowButtonsAsFusionDoes)
{
    QApplication &app = offscreenApplication();
    chooseStyle(app, false);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon shown = QApplication::style()->standardIcon(which);
        ASSERT_FALSE(shown.isNull()) << which;
        const QImage expected = fusion->standardIcon(which).pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(shown.pixmap(QSize(16, 16)).toImage(), expected) << which;
        EXPECT_EQ(shown.actualSize(QSize(16, 16)), fusion->standardIcon(which).actualSize(QSize(16, 16)));
    }
    // Every other icon is Fusion's, as it was.
    EXPECT_EQ(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(QSize(32, 32)).toImage(),
              fusion->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(QSize(32, 32)).toImage());
}
