#include "setting/DailyLog.h"
#include "UserDataFolder.h"
#include "setting/Gbk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A clock the test moves by hand.
struct FakeClock {
    QDateTime now;
    DailyLog::Clock fn()
    {
        return [this] { return now; };
    }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DailyLogTest : public ::testing::Test {
protected:
    QTemporaryDir exeDir;
    FakeClock clock{QDateTime(QDate(2026, 3, 9), QTime(9, 5, 3, 7))}; // a Monday
};

TEST_F(DailyLogTest, NewFileHasOpeningLineEmptyLineAndFirstEntry)
{
    DailyLog log(clock.fn());
    log.OpenDailyLog(exeDir.path() + "/Setting");

    EXPECT_EQ(log.path(), exeDir.path() + "/Setting/Log/KESTRA-20260309-Log.txt");
    const QByteArray expected = toGbk(QStringLiteral("文件创建于2026年03月09日 星期1 09时05分03秒007毫秒")) + "\r\n" +
                                "\r\n09-05-03-007 " + toGbk(QStringLiteral("打开软件，开始记录"));
    EXPECT_EQ(readAll(log.path()), expected);
}

TEST_F(DailyLogTest, SecondStartSameDayAppendsWithoutSecondOpeningLine)
{
    DailyLog first(clock.fn());
    first.OpenDailyLog(exeDir.path() + "/Setting");
    clock.now = clock.now.addSecs(3600);
    DailyLog second(clock.fn());
    second.OpenDailyLog(exeDir.path() + "/Setting");

    const QByteArray bytes = readAll(second.path());
    EXPECT_EQ(bytes.count(toGbk(QStringLiteral("文件创建于"))), 1);
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n10-05-03-007 " + toGbk(QStringLiteral("打开软件，开始记录"))));
}

// A run left on over midnight writes the new day's entries to the new day's
// file, which opens like any new file; the old day's file is left as it was.
TEST_F(DailyLogTest, RunPastMidnightMovesOnToTheNewDaysFile)
{
    clock.now = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59, 999));
    DailyLog log(clock.fn());
    log.OpenDailyLog(exeDir.path() + "/Setting");
    const QString firstDay = log.path();
    const QByteArray firstDayBytes = readAll(firstDay);
    clock.now = QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1, 0));
    log.LogLine(QStringLiteral("断开连接"));

    EXPECT_EQ(log.path(), exeDir.path() + "/Setting/Log/KESTRA-20260310-Log.txt");
    EXPECT_EQ(readAll(firstDay), firstDayBytes);
    const QByteArray expected = toGbk(QStringLiteral("文件创建于2026年03月10日 星期2 00时00分01秒000毫秒")) + "\r\n" +
                                "\r\n00-00-01-000 " + toGbk(QStringLiteral("断开连接"));
    EXPECT_EQ(readAll(log.path()), expected);
}

TEST_F(DailyLogTest, ChineseEntryIsWrittenInGbk)
{
    DailyLog log(clock.fn());
    log.OpenDailyLog(exeDir.path() + "/Setting");
    log.LogLine(QStringLiteral("光栅连接成功"));
    // 光 B9E2 栅 D5A4 连 C1AC 接 BDD3 成 B3C9 功 B9A6
    EXPECT_TRUE(readAll(log.path()).endsWith(QByteArray::fromHex("b9e2d5a4c1acbdd3b3c9b9a6")));
}

TEST_F(DailyLogTest, UnwritableFolderNeverStopsTheProgram)
{
    // Setting/Log exists as a file, so the folder cannot be made there (as
    // when the program's folder is not writable).
    QDir(exeDir.path()).mkpath("Setting");
    QFile blocker(exeDir.path() + "/Setting/Log");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const UserDataFolder userData(exeDir.path() + "/userdata");

    DailyLog log(clock.fn());
    QStringList seen;
    log.onLine = [&](const QString &t) { seen << t; };
    log.OpenDailyLog(exeDir.path() + "/Setting");
    log.LogLine(QStringLiteral("点击【连接/断开】—按钮"));

    EXPECT_EQ(seen.size(), 2);
    // The entries went to the user's own data folder instead.
    EXPECT_TRUE(log.path().startsWith(exeDir.path() + "/userdata")) << log.path().toStdString();
    EXPECT_TRUE(readAll(log.path()).endsWith(toGbk(QStringLiteral("点击【连接/断开】—按钮"))));
}

} // namespace
