/*
 * Checks how the serial line's saved choice of baud rate, address and parity is read from and
 * written to a small GBK settings file. Each test gets its own temporary folder, which starts with
 * no settings file in it. A test puts raw bytes there or saves through the class, then compares
 * either the positions loaded or the exact bytes on disk. Saving takes the rate and address
 * themselves, while loading gives list positions, so address 65 comes back as 64.
 */
#include "setting/ComSetFile.h"
#include "setting/Gbk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ComSet.ini exactly as the program writes it for 19200 baud, address 65 and
// no parity, spelt out in GBK bytes.
const QByteArray kDefaultFileGbk = "[\xCD\xA8\xD0\xC5\xB2\xCE\xCA\xFD]\r\n" // [通信参数]
                                   "\xB2\xA8\xCC\xD8\xC2\xCA=19200 \r\n"    // 波特率
                                   "\xB5\xD8\xD6\xB7=65 \r\n"               // 地址
                                   "\xD0\xA3\xD1\xE9=0 \r\n";               // 校验

class ComSetFileTest : public ::testing::Test {
protected:
    // The order of these three matters: members are initialised as declared, path is built from
    // dir, and comSet from path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Setting/ComSet.ini"));
    ComSetFile comSet{path};

    void writeFile(const QByteArray &bytes)
    {
        // The temporary folder starts empty, and opening a file for writing does not create its
        // parent folder.
        QDir().mkpath(dir.filePath(QStringLiteral("Setting")));
        QFile file(path);
        // A failed assertion here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that can't be opened gives the same empty array as an empty one.
    QByteArray fileBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A null argument leaves that key's line out. Values go in as given, so a caller adds the trailing
// space that the program writes.
QByteArray comSetText(const char *baud, const char *address, const char *parity)
{
    QString text = QStringLiteral("[通信参数]\r\n");
    if (baud)
        text += QStringLiteral("波特率=%1\r\n").arg(QString::fromUtf8(baud));
    if (address)
        text += QStringLiteral("地址=%1\r\n").arg(QString::fromUtf8(address));
    if (parity)
        text += QStringLiteral("校验=%1\r\n").arg(QString::fromUtf8(parity));
    return toGbk(text);
}

struct LoadCase {
    const char *name;
    QByteArray file;
    // Positions, not values: {2, 11, 2} is 38400 baud, address 12 and parity 2.
    ComSetFile::Selection expected;
};

TEST_F(ComSetFileTest, LoadsThePanelPositions)
{
    // The cuts are counted in bytes: the section line takes 12, so 15 ends halfway through the
    // key's second character, and 20 just after the first digit of 19200. Chopping 3 removes the 1
    // and the line end, leaving an address key with no value.
    const LoadCase cases[] = {
        {"as written", comSetText("38400 ", "12 ", "2 "), {2, 11, 2}},
        {"9600", comSetText("9600 ", "65 ", "1 "), {0, 64, 1}},
        {"4800 loads as 19200", comSetText("4800 ", "65 ", "0 "), {1, 64, 0}},
        {"a rate that is no number", comSetText("fast", "65 ", "0 "), {1, 64, 0}},
        {"address 1 and 247", comSetText("19200 ", "247 ", "0 "), {1, 246, 0}},
        {"address 0 keeps 65", comSetText("19200 ", "0 ", "0 "), {1, 64, 0}},
        {"address 248 keeps 65", comSetText("19200 ", "248 ", "0 "), {1, 64, 0}},
        {"negative address keeps 65", comSetText("19200 ", "-1 ", "0 "), {1, 64, 0}},
        {"parity 3 is none", comSetText("19200 ", "65 ", "3 "), {1, 64, 0}},
        {"keys missing", comSetText(nullptr, nullptr, nullptr), {1, 64, 0}},
        {"only an address", comSetText(nullptr, "7 ", nullptr), {1, 6, 0}},
        {"written in UTF-8", QStringLiteral("[通信参数]\r\n地址=7 \r\n").toUtf8(), {1, 64, 0}},
        {"cut inside a character", kDefaultFileGbk.left(15), {1, 64, 0}},
        {"cut inside a value", kDefaultFileGbk.left(20), {1, 64, 0}},
        {"cut after '='", comSetText("38400 ", "1", nullptr).chopped(3), {2, 64, 0}},
        {"empty file", QByteArray(), {1, 64, 0}},
        {"binary", QByteArray("\x00\x01[\xFF\xFE]\n=\x81\x30\x00", 12), {1, 64, 0}},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Opening with WriteOnly truncates, so nothing of the previous case's file remains.
        writeFile(c.file);
        const ComSetFile::Selection s = comSet.load();
        EXPECT_EQ(s.baudIndex, c.expected.baudIndex);
        EXPECT_EQ(s.addressIndex, c.expected.addressIndex);
        EXPECT_EQ(s.parityIndex, c.expected.parityIndex);
    }
}

TEST_F(ComSetFileTest, WithoutAFileLoads19200Address65NoParity)
{
    EXPECT_EQ(comSet.load(), (ComSetFile::Selection{1, 64, 0}));
}

TEST_F(ComSetFileTest, WritesGbkByteForByteAndReadsItBack)
{
    ASSERT_TRUE(comSet.save(19200, 65, 0)); // the Setting folder is made too
    EXPECT_EQ(fileBytes(), kDefaultFileGbk);
    EXPECT_EQ(comSet.load(), (ComSetFile::Selection{1, 64, 0}));

    ASSERT_TRUE(comSet.save(38400, 3, 2));
    EXPECT_EQ(comSet.load(), (ComSetFile::Selection{2, 2, 2}));
}

TEST_F(ComSetFileTest, SavingKeepsWhateverElseTheFileHolds)
{
    const QByteArray other = "[Other]\r\nkey=value\r\n";
    // Foreign content stands both before and after the section, so a save that dropped or moved
    // either would show.
    writeFile(other + comSetText("9600 ", "12 ", "1 ") + "; end\r\n");
    ASSERT_TRUE(comSet.save(38400, 13, 2));
    EXPECT_EQ(fileBytes(), other + comSetText("38400 ", "13 ", "2 ") + "; end\r\n");
}

// A file far larger than any settings file (a stray copy of something else)
// is not read, and a save never replaces it: the panel keeps its defaults
// and the save says why, naming the file.
TEST_F(ComSetFileTest, AFileLargerThanAnySettingsFileIsNeitherReadNorReplaced)
{
    // Address 12 differs from the default 65, so a load that did read this file would give itself
    // away.
    const QByteArray big = QByteArray(kDefaultFileGbk).replace("65 ", "12 ") + QByteArray(2 * 1024 * 1024, ';');
    writeFile(big);
    EXPECT_EQ(comSet.load(), ComSetFile::Selection{});
    // All three values differ from those in the file, so any write would show in the final
    // comparison.
    const FileWriteResult result = comSet.save(9600, 7, 1);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.cause(), FileWriteResult::Cause::NotRewritten);
    EXPECT_EQ(result.path(), path);
    EXPECT_TRUE(result.causeText().contains(QStringLiteral("文件过大")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), big);
}

} // namespace
