// The README is the project's first screen: short, with a picture of the
// program and the two commands that set it up; the rest is in docs/.

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(KESTRA_SOURCE_DIR "/");

QString readme()
{
    QFile file(kRoot + QStringLiteral("README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ReadmeTest, FitsOnAScreenWithThePictureAndTheTwoCommands)
{
    QFile file(kRoot + QStringLiteral("README.md"));
    ASSERT_TRUE(file.exists());
    EXPECT_LE(file.size(), 8 * 1024);
    const QString text = readme();
    for (const char *command : {"    ./scripts/run.sh\n", "    ./scripts/test.sh\n"})
        EXPECT_TRUE(text.contains(QLatin1String(command))) << command;

    // Its pictures are in the tree, as PNG files the program took.
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]+\\]\\(([^)]+\\.png)\\)"));
    int pictures = 0;
    for (auto it = picture.globalMatch(text); it.hasNext(); ++pictures) {
        const QString path = it.next().captured(1);
        EXPECT_FALSE(QImage(kRoot + path, "PNG").isNull()) << path.toStdString();
    }
    EXPECT_GE(pictures, 1) << "no picture of the program";
}

} // namespace
