// The daily log keeps its day's file open between entries: it opens it once
// a day, again after a failed write, and makes it again when it was removed;
// the bytes are those the log has always written.

#include "setting/DailyLog.h"
#include "setting/Gbk.h"
#include "support/FaultyFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files the log opens, counted.
class CountedFiles : public FaultyFiles {
public:
    explicit CountedFiles(Fault fault = Healthy, qint64 room = 0)
        : FaultyFiles(fault, room)
    {
    }
    std::unique_ptr<QFile> appendFile(const QString &path) override
    {
        ++opened;
        return FaultyFiles::appendFile(path);
    }
    int opened = 0;
};

// An entry as the log wrote it when it opened the file for each one: the
// time by printf, the text through a converter of its own.
QByteArray entryAsBefore(const QTime &t, const QString &text)
{
    QStringEncoder encoder("GBK");
    // Qt for Windows has no GBK converter of its own: the program's is used there.
    const QByteArray encoded = encoder.isValid() ? QByteArray(encoder.encode(text)) : toGbk(text);
    return "\r\n" + QString::asprintf("%02d-%02d-%02d-%03d ", t.hour(), t.minute(), t.second(), t.msec()).toLatin1() +
           encoded;
}

QByteArray openingLine(const QString &text) { return toGbk(text) + "\r\n"; }

class DailyLogOpenFileTest : public ::testing::Test {
protected:
    DailyLog::Clock clock()
    {
        return [this] { return now; };
    }
    QString settingDir() const { return exeDir.path() + "/Setting"; }

    int argc = 1;
    char arg0[5] = "test";
    char *argv[2] = {arg0, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir exeDir;
    QDateTime now{QDate(2026, 3, 9), QTime(9, 5, 3, 7)}; // a Monday
};

TEST_F(DailyLogOpenFileTest, EntriesAreTheBytesTheLogHasAlwaysWritten)
{
    struct Entry {
        QTime at;
        QString text;
    };
    const QList<Entry> entries{
        {QTime(9, 5, 3, 7), QStringLiteral("光栅连接成功")},
        {QTime(9, 5, 3, 7), QStringLiteral("发送数据1:41 04 40 00 00 2C F5 A6 ")},
        {QTime(10, 0, 0, 0), QString()},
        {QTime(12, 30, 45, 999), QStringLiteral("点击【连接/断开】—按钮")},
        {QTime(13, 1, 2, 30), QStringLiteral("two\r\nlines, \"quoted\"")},
        {QTime(14, 0, 0, 1), QStringLiteral("no GBK: \U0001F600 é ü")},
        {QTime(15, 0, 0, 100), QString(QChar(0xD83D))}, // half of a pair, at the end
        {QTime(15, 0, 0, 101), QStringLiteral("接收数据2:41 04 58")},
        {QTime(23, 59, 59, 999), QStringLiteral("设置文件夹：C:\\KESTRA\\Setting")},
    };

    DailyLog log(clock());
    log.OpenDailyLog(settingDir());
    QByteArray expected = openingLine(QStringLiteral("文件创建于2026年03月09日 星期1 09时05分03秒007毫秒")) +
                          entryAsBefore(now.time(), QStringLiteral("打开软件，开始记录"));
    for (const Entry &e : entries) {
        now.setTime(e.at);
        log.LogLine(e.text);
        expected += entryAsBefore(e.at, e.text);
    }
    // A reply and its verdict go in one write, as two entries.
    log.LogLines(QStringLiteral("接收数据3:41 04 02 00 07 "), QStringLiteral("返回命令0x03-接收数据验证正确"));
    expected += entryAsBefore(now.time(), QStringLiteral("接收数据3:41 04 02 00 07 ")) +
                entryAsBefore(now.time(), QStringLiteral("返回命令0x03-接收数据验证正确"));
    EXPECT_EQ(readAll(log.path()), expected);
    EXPECT_EQ(log.lastText(), QStringLiteral("返回命令0x03-接收数据验证正确"));
}

// The read asked and the request sent wait for the entry that ends the
// exchange and go in its write, each with its own moment; whatever is held
// is written before the event loop waits, and a held entry never crosses
// into the next day's file.
TEST_F(DailyLogOpenFileTest, HeldEntriesGoWithTheNextEntryOrBeforeTheLoopWaits)
{
    now = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59, 990));
    DailyLog log(clock());
    log.OpenDailyLog(settingDir());
    const QByteArray opened = readAll(log.path());

    log.holdLine(QStringLiteral("读4000地址寄存器"));
    now = now.addMSecs(1);
    log.holdLine(QStringLiteral("发送数据1:41 04 40 00 00 2C F5 A6 "));
    EXPECT_EQ(readAll(log.path()), opened);
    EXPECT_EQ(log.lastText(), QStringLiteral("发送数据1:41 04 40 00 00 2C F5 A6 "));
    now = now.addMSecs(4);
    log.LogLines(QStringLiteral("接收数据1:41 04 02 00 07 "), QStringLiteral("返回命令0x03-接收数据验证正确"));
    QByteArray expected = opened + entryAsBefore(QTime(23, 59, 59, 990), QStringLiteral("读4000地址寄存器")) +
                          entryAsBefore(QTime(23, 59, 59, 991), QStringLiteral("发送数据1:41 04 40 00 00 2C F5 A6 ")) +
                          entryAsBefore(QTime(23, 59, 59, 995), QStringLiteral("接收数据1:41 04 02 00 07 ")) +
                          entryAsBefore(QTime(23, 59, 59, 995), QStringLiteral("返回命令0x03-接收数据验证正确"));
    EXPECT_EQ(readAll(log.path()), expected);

    now = now.addMSecs(2);
    log.holdLine(QStringLiteral("读4100地址寄存器"));
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    expected += entryAsBefore(QTime(23, 59, 59, 997), QStringLiteral("读4100地址寄存器"));
    EXPECT_EQ(readAll(log.path()), expected);

    log.holdLine(QStringLiteral("发送数据2:41 04 41 00 00 16 74 5C "));
    const QString firstDay = log.path();
    now = QDateTime(QDate(2026, 3, 10), QTime(0, 0, 0, 4));
    log.LogLine(QStringLiteral("连接超时"));
    EXPECT_EQ(readAll(firstDay),
              expected + entryAsBefore(QTime(23, 59, 59, 997), QStringLiteral("发送数据2:41 04 41 00 00 16 74 5C ")));
    EXPECT_EQ(readAll(log.path()), openingLine(QStringLiteral("文件创建于2026年03月10日 星期2 00时00分00秒004毫秒")) +
                                       entryAsBefore(QTime(0, 0, 0, 4), QStringLiteral("连接超时")));
}

// Over midnight the old day's file is closed and the new day's opened: one
// open a day, every entry in its own day's file.
TEST_F(DailyLogOpenFileTest, TheFileIsOpenedOnceADayAndRollsOverAtMidnight)
{
    CountedFiles files;
    now = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 58, 0));
    DailyLog log(clock());
    log.OpenDailyLog(settingDir());
    const QString firstDay = log.path();
    for (int i = 0; i < 50; ++i) {
        now = now.addMSecs(30);
        log.LogLine(QStringLiteral("接收数据%1").arg(i));
    }
    EXPECT_EQ(files.opened, 1);
    const QByteArray firstDayBytes = readAll(firstDay);
    EXPECT_TRUE(firstDayBytes.endsWith(entryAsBefore(now.time(), QStringLiteral("接收数据49"))));

    now = QDateTime(QDate(2026, 3, 10), QTime(0, 0, 0, 0));
    log.LogLine(QStringLiteral("断开连接"));
    now = now.addMSecs(8);
    log.LogLine(QStringLiteral("连接超时"));

    EXPECT_EQ(files.opened, 2);
    EXPECT_EQ(readAll(firstDay), firstDayBytes);
    EXPECT_EQ(readAll(log.path()), openingLine(QStringLiteral("文件创建于2026年03月10日 星期2 00时00分00秒000毫秒")) +
                                       entryAsBefore(QTime(0, 0, 0, 0), QStringLiteral("断开连接")) +
                                       entryAsBefore(QTime(0, 0, 0, 8), QStringLiteral("连接超时")));
}

// A write the disk cannot take closes the file; each later entry opens it
// again, and the first that fits says how many were lost. The user hears
// of it once, as ever.
TEST_F(DailyLogOpenFileTest, AFailedWriteIsFollowedByAReopenThatRecovers)
{
    CountedFiles disk(FaultyFiles::DiskFull, 1'000'000);
    DailyLog log(clock());
    QStringList told;
    log.onWarning = [&](const QString &text) { told << text; };
    log.OpenDailyLog(settingDir());
    log.LogLine(QStringLiteral("光栅连接成功"));
    const QByteArray before = readAll(log.path());
    ASSERT_EQ(disk.opened, 1);

    disk.setRoom(10); // the disk fills in the middle of the next entry
    log.LogLine(QStringLiteral("发送数据1:41 04 40 00 00 2C F5 A6 "));
    log.LogLine(QStringLiteral("接收数据"));
    EXPECT_EQ(readAll(log.path()), before);
    EXPECT_EQ(log.lostEntries(), 2);
    EXPECT_FALSE(log.writable());
    EXPECT_EQ(disk.opened, 2);

    disk.setRoom(1'000'000);
    log.LogLine(QStringLiteral("断开连接"));
    log.LogLine(QStringLiteral("连接超时"));
    EXPECT_EQ(disk.opened, 3); // open again after the write that worked
    EXPECT_TRUE(log.writable());
    EXPECT_EQ(readAll(log.path()), before + entryAsBefore(now.time(), QStringLiteral("此前有2条记录未能写入日志")) +
                                       entryAsBefore(now.time(), QStringLiteral("断开连接")) +
                                       entryAsBefore(now.time(), QStringLiteral("连接超时")));
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("磁盘已满")));
}

// A file removed while it is open is made again at the log's next look (a
// second later at most), with the entries written since the last look, so
// that none goes with the removed file.
TEST_F(DailyLogOpenFileTest, AFileRemovedWhileOpenIsMadeAgainWithNothingLost)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows does not remove a file another program holds open";
#endif
    DailyLog log(clock());
    log.OpenDailyLog(settingDir());
    const QTime start = now.time();
    ASSERT_TRUE(QFile::remove(log.path()));
    now = now.addMSecs(200);
    log.LogLine(QStringLiteral("光栅连接成功"));
    now = now.addMSecs(1000);
    log.LogLine(QStringLiteral("断开连接"));

    EXPECT_EQ(readAll(log.path()), openingLine(QStringLiteral("文件创建于2026年03月09日 星期1 09时05分04秒207毫秒")) +
                                       entryAsBefore(start, QStringLiteral("打开软件，开始记录")) +
                                       entryAsBefore(QTime(9, 5, 3, 207), QStringLiteral("光栅连接成功")) +
                                       entryAsBefore(QTime(9, 5, 4, 207), QStringLiteral("断开连接")));
}

} // namespace
