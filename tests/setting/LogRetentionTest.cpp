#include "setting/LogRetention.h"
#include "setting/DailyLog.h"
#include "setting/Gbk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A log folder with files of given days and sizes, and a log whose clock
// the test moves.
class LogRetentionTest : public ::testing::Test {
protected:
    QString folder() const { return exeDir.path() + "/Setting/Log"; }

    void makeFile(const QString &name, int size)
    {
        QDir().mkpath(folder());
        QFile file(folder() + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    void makeLog(QDate day, int size) { makeFile(LogRetention::fileName(day), size); }

    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir exeDir;
    QDateTime now{QDate(2026, 3, 9), QTime(9, 0)};
    DailyLog log{[this] { return now; }};
};

TEST_F(LogRetentionTest, OnlyTheLogsOwnNamesAreLogFiles)
{
    EXPECT_EQ(LogRetention::dayOf("KESTRA-20260309-Log.txt"), QDate(2026, 3, 9));
    EXPECT_EQ(LogRetention::fileName(QDate(2026, 3, 9)), "KESTRA-20260309-Log.txt");
    for (const char *other : {"KESTRA-20260309-Log.txt.bak", "kestra-20260309-log.txt", "KESTRA-2026039-Log.txt",
                              "KESTRA-20261309-Log.txt", "notes.txt", "x-KESTRA-20260309-Log.txt"})
        EXPECT_FALSE(LogRetention::dayOf(other).isValid()) << other;
}

// At start: files past the retention go, then the oldest until the folder
// fits; today's file and files that are not the log's stay.
TEST_F(LogRetentionTest, StartRemovesOldFilesThenTheOldestUntilTheFolderFits)
{
    makeLog(QDate(2026, 2, 1), 10); // 36 days old
    makeLog(QDate(2026, 2, 7), 10); // 30 days: kept by age
    makeLog(QDate(2026, 3, 1), 400);
    makeLog(QDate(2026, 3, 8), 400);
    makeLog(QDate(2026, 3, 9), 300); // today
    makeFile("KESTRA-20200101-Log.txt.bak", 5000);
    makeFile("notes.txt", 5000);
    log.setLimits({30, 1000});
    log.OpenDailyLog(exeDir.path() + "/Setting");

    // 10 + 400 + 400 + today's 300 is over 1000: 2026-02-07 and 2026-03-01
    // had to go, oldest first.
    EXPECT_EQ(files(), (QStringList{"KESTRA-20200101-Log.txt.bak", "KESTRA-20260308-Log.txt", "KESTRA-20260309-Log.txt",
                                    "notes.txt"}));
}

TEST_F(LogRetentionTest, TodaysFileStaysWhenItAloneIsOverTheCap)
{
    makeLog(QDate(2026, 3, 8), 10);
    makeLog(QDate(2026, 3, 9), 5000);
    log.setLimits({30, 1000});
    log.OpenDailyLog(exeDir.path() + "/Setting");
    EXPECT_EQ(files(), QStringList{"KESTRA-20260309-Log.txt"});
}

// A run across midnight prunes again at the change of day, and says so in
// the new file.
TEST_F(LogRetentionTest, AChangeOfDayPrunesAgain)
{
    makeLog(QDate(2026, 2, 7), 10);
    log.setLimits({30, 1LL << 20});
    log.OpenDailyLog(exeDir.path() + "/Setting");
    ASSERT_TRUE(files().contains("KESTRA-20260207-Log.txt"));

    now = QDateTime(QDate(2026, 3, 10), QTime(0, 0, 2));
    log.LogLine(QStringLiteral("断开连接"));
    EXPECT_EQ(files(), (QStringList{"KESTRA-20260309-Log.txt", "KESTRA-20260310-Log.txt"}));
    QFile today(log.path());
    ASSERT_TRUE(today.open(QIODevice::ReadOnly));
    EXPECT_TRUE(today.readAll().endsWith(toGbk(QStringLiteral("已删除1个旧日志文件"))));
}

} // namespace
