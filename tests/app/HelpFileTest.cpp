#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The build turns the user guide into Setting/帮助文件.pdf; the help menu
// opens that file. Its text must come out as Chinese text, not as pictures
// of glyphs or look-alike radicals.
// Both guides: the Chinese one and, for the English window, Help-en.pdf.
TEST(HelpFileTest, GeneratedGuidesCarryTheirText)
{
    struct Guide {
        const char *file;
        std::vector<const char *> phrases;
    };
    const Guide guides[] = {
        {"帮助文件.pdf", {"用户指南", "连接光栅", "自动寻址", "对齐校准", "应用屏蔽", "参数文件", "演示模式", "语言"}},
        {"Help-en.pdf",
         {"User Guide", "Connecting to the curtain", "Auto address", "Alignment calibration", "Apply mask",
          "Parameter files", "Demo mode", "Language"}},
    };
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    for (const Guide &guide : guides) {
        const QString pdf = QStringLiteral(KESTRA_BINARY_DIR "/Setting/") + QString::fromUtf8(guide.file);
        ASSERT_TRUE(QFile::exists(pdf)) << guide.file;
        if (tool.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        QProcess run;
        run.start(tool, {pdf, "-"});
        ASSERT_TRUE(run.waitForFinished(30000));
        const QString text = QString::fromUtf8(run.readAllStandardOutput());
        for (const char *phrase : guide.phrases)
            EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << guide.file << ": " << phrase;
    }
}

// With the pictures taken at build time, each one is in its guide, under
// its caption; a guide counts its pictures from its own picture lines.
TEST(HelpFileTest, GeneratedGuidesShowTheProgram)
{
    struct Guide {
        const char *source, *pdf, *language;
    };
    const Guide guides[] = {{"user-guide.md", "帮助文件.pdf", "zh"}, {"user-guide.en.md", "Help-en.pdf", "en"}};
    const QString tool = QStandardPaths::findExecutable("pdfimages");
    for (const Guide &g : guides) {
        SCOPED_TRACE(g.pdf);
        if (!QFile::exists(QStringLiteral(KESTRA_BINARY_DIR "/guide/pictures-%1.stamp").arg(g.language)))
            GTEST_SKIP() << "this build makes the guides without pictures";
        ASSERT_FALSE(tool.isEmpty()) << "pdfimages (poppler-utils) is not installed";
        QFile guide(QStringLiteral(KESTRA_SOURCE_DIR "/docs/") + QString::fromUtf8(g.source));
        ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
        const qsizetype pictureLines = QString::fromUtf8(guide.readAll()).count(QStringLiteral("\n!["));
        ASSERT_GE(pictureLines, 8);

        QProcess run;
        run.start(tool, {"-list", QStringLiteral(KESTRA_BINARY_DIR "/Setting/") + QString::fromUtf8(g.pdf)});
        ASSERT_TRUE(run.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const qsizetype images = lines.size() - 2; // two heading lines
        EXPECT_EQ(images, pictureLines);
    }
}

} // namespace
