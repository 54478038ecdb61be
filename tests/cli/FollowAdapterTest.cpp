// kestra-cli watch against an adapter that is pulled and put back: the
// simulator hangs its pseudo-terminal up and serves a new one behind the
// link the user named, as /dev/serial/by-id does for a real adapter.

#include "cli/CliProcess.h"
#include "setting/Gbk.h"

#include <QDate>
#include <QFile>

using namespace clitest;

namespace {

class FollowAdapterTest : public CliFixture {
protected:
    QString dailyLog() const
    {
        QFile file(settingFile(QStringLiteral("Log/KESTRA-") + QDate::currentDate().toString("yyyyMMdd") +
                               QStringLiteral("-Log.txt")));
        return file.open(QIODevice::ReadOnly) ? fromGbk(file.readAll()) : QString();
    }
};

// The samples go on past the re-plug: the lost line times out, the
// adapter is found again behind the link, and the curtain is connected and
// sampled there until the count is printed.
TEST_F(FollowAdapterTest, WatchReconnectsWhereTheAdapterCameBackAndGoesOn)
{
    const QString link = home.filePath(QStringLiteral("tty-link"));
    Simulator sim;
    ASSERT_TRUE(sim.start({"--link", link, "--replug-after", "2", "--replug-link", link}));

    constexpr int kSamples = 60; // about five seconds of samples at 19200 baud
    const Result r =
        cli({"--port", link, "watch", "--follow-adapter", "--fields", "FBB", "--count", QString::number(kSamples)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), kSamples + 1) << "the header and the samples";
    EXPECT_TRUE(r.err.contains(QStringLiteral("reconnecting on ") + link)) << r.err.toStdString();

    const QString log = dailyLog();
    EXPECT_TRUE(log.contains(QStringLiteral("串口适配器已重新插入：") + link)) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("光栅连接成功")), 2);
    EXPECT_EQ(log.count(QStringLiteral("开始自动读取测量数据")), 2);
}

} // namespace
