#include "UserDataFolder.h"
#include "setting/DailyLog.h"
#include "setting/Gbk.h"
#include "support/FaultyFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray entry(const char *stamp, const QString &text) { return QByteArray("\r\n") + stamp + ' ' + toGbk(text); }

// A log at a fixed time that records what it tells the user. What it tells
// comes through the event loop, as in the program.
class DailyLogFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log.onWarning = [this](const QString &text) { told << text; };
    }

    QStringList warnings()
    {
        QCoreApplication::processEvents();
        return told;
    }

    int argc = 1;
    char arg0[5] = "test";
    char *argv[2] = {arg0, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir exeDir;
    DailyLog log{[] { return QDateTime(QDate(2026, 3, 9), QTime(10, 0, 0, 5)); }};
    QStringList told;
};

// The disk fills in the middle of an entry: the file keeps whole entries
// only, the user hears of it once, and the first entry written again says
// how many went missing.
TEST_F(DailyLogFailureTest, AFullDiskCutsNoEntryAndCountsTheLostOnes)
{
    log.OpenDailyLog(exeDir.path() + "/Setting");
    const QByteArray before = readAll(log.path());
    {
        FaultyFiles disk(FaultyFiles::DiskFull, 25); // part of the first entry fits
        log.LogLine(QStringLiteral("发送数据321:41 04 40 00 00 38 F5 A6"));
        EXPECT_TRUE(told.isEmpty()); // not from inside the entry
        log.LogLine(QStringLiteral("接收数据"));
        log.LogLine(QStringLiteral("读30XX地址寄存器"));

        EXPECT_EQ(readAll(log.path()), before);
        EXPECT_FALSE(log.writable());
        EXPECT_EQ(log.lostEntries(), 3);
        ASSERT_EQ(warnings().size(), 1);
        EXPECT_TRUE(warnings()[0].contains(QDir::toNativeSeparators(log.folder()))) << warnings()[0].toStdString();
        EXPECT_TRUE(warnings()[0].contains(QStringLiteral("磁盘已满")));
    }
    log.LogLine(QStringLiteral("断开连接"));

    EXPECT_EQ(readAll(log.path()), before + entry("10-00-00-005", QStringLiteral("此前有3条记录未能写入日志")) +
                                       entry("10-00-00-005", QStringLiteral("断开连接")));
    EXPECT_TRUE(log.writable());
    EXPECT_EQ(log.lostEntries(), 0);

    FaultyFiles again(FaultyFiles::DiskFull);
    log.LogLine(QStringLiteral("连接超时"));
    EXPECT_EQ(warnings().size(), 1); // once a run
}

// A log that cannot even start (a read-only mount) makes its file, opening
// line first, as soon as it can.
TEST_F(DailyLogFailureTest, ALogThatFailsFromTheStartOpensItsFileLater)
{
    {
        FaultyFiles mount(FaultyFiles::ReadOnly);
        log.OpenDailyLog(exeDir.path() + "/Setting");
        EXPECT_EQ(log.lostEntries(), 1);
        ASSERT_EQ(warnings().size(), 1);
        EXPECT_TRUE(warnings()[0].contains(QStringLiteral("文件夹只读")));
    }
    log.LogLine(QStringLiteral("点击【连接/断开】—按钮"));
    EXPECT_EQ(readAll(log.path()), toGbk(QStringLiteral("文件创建于2026年03月09日 星期1 10时00分00秒005毫秒")) +
                                       "\r\n" + entry("10-00-00-005", QStringLiteral("此前有1条记录未能写入日志")) +
                                       entry("10-00-00-005", QStringLiteral("点击【连接/断开】—按钮")));
}

// When Setting/ cannot be written the log goes to the user's folder; the
// user is told where, once, at start, and so is the log.
TEST_F(DailyLogFailureTest, AMovedLogSaysWhereItGoes)
{
    QDir(exeDir.path()).mkpath("Setting");
    QFile blocker(exeDir.path() + "/Setting/Log"); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const UserDataFolder userData(exeDir.path() + "/userdata");

    log.OpenDailyLog(exeDir.path() + "/Setting");
    log.LogLine(QStringLiteral("断开连接"));

    EXPECT_TRUE(log.movedAway());
    EXPECT_TRUE(log.folder().startsWith(exeDir.path() + "/userdata")) << log.folder().toStdString();
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings()[0].contains(QDir::toNativeSeparators(log.folder())));
    EXPECT_TRUE(readAll(log.path()).contains(toGbk(warnings()[0])));
}

TEST_F(DailyLogFailureTest, ALogInItsPlaceSaysNothing)
{
    log.OpenDailyLog(exeDir.path() + "/Setting");
    log.LogLine(QStringLiteral("断开连接"));
    EXPECT_FALSE(log.movedAway());
    EXPECT_TRUE(warnings().isEmpty());
}

} // namespace
