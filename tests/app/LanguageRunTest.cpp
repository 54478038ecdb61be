#include "KestraProgram.h"
#include "setting/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The same session in Chinese and in English: the program against its demo
// curtain connects, samples with the bus monitor and the trends open,
// calibrates, and writes a page, answering every box. What the English
// window shows has an English form throughout, and the daily log tells the
// same story in both.
namespace {

const QString kSteps = QStringLiteral(
    "wait:1500;click:1049;wait:3000;click:1/1007;wait:1500;menu:32780;menu:32781;wait:1500;click:1/1007;wait:800;"
    "click:1/1019;wait:400;accept;wait:2500;click:1/1007;wait:800;click:1/1019;wait:400;accept;wait:3000;"
    "accept;wait:500;accept;wait:500;tab:1;wait:700;click:2/1573;wait:2500;accept;wait:500;accept;wait:300;quit");

// The script's pauses are long enough for the engine's poll slots. Under
// Wine the engine's 8 ms timer fires only every 13 to 15 ms, so each slot
// takes about twice as long there, and so do the pauses; what the two runs
// are held to stays the same.
QString script()
{
#ifdef Q_OS_WIN
    constexpr int kStretch = 2;
#else
    constexpr int kStretch = 1;
#endif
    QStringList steps = kSteps.split(QLatin1Char(';'));
    for (QString &step : steps) {
        if (step.startsWith(QLatin1String("wait:")))
            step = QStringLiteral("wait:%1").arg(step.mid(5).toInt() * kStretch);
    }
    return steps.join(QLatin1Char(';'));
}

struct Session {
    QTemporaryDir home;
    QProcess process;
    QString settingDir() const { return home.path() + QStringLiteral("/Setting"); }
};

void start(Session &run, const char *language)
{
    const QString program = run.home.filePath(QFileInfo(kestraProgram()).fileName());
    ASSERT_TRUE(QFile::copy(kestraProgram(), program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.process.setProcessEnvironment(env);
    run.process.setWorkingDirectory(run.home.path());
    run.process.start(program, {"--demo", "--lang", QString::fromLatin1(language), "--script", script()});
}

// The day's log without its times, its first line (when the file was made)
// and the frames and block reads, whose place between the clicks depends on
// the timing of the run rather than on the language.
QStringList actions(const Session &run)
{
    const QStringList logs = QDir(run.settingDir() + "/Log").entryList({"*.txt"}, QDir::Files);
    if (logs.size() != 1)
        return {QStringLiteral("%1 log files").arg(logs.size())};
    QFile file(run.settingDir() + "/Log/" + logs.first());
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable log")};
    static const QRegularExpression time(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d-\\d\\d\\d "));
    static const QRegularExpression traffic(QStringLiteral("^(发送数据|接收数据|读|写|返回命令|文件创建于)"));
    QStringList lines;
    for (const QString &line : fromGbk(file.readAll()).split(QStringLiteral("\r\n"))) {
        QString text = line;
        text.remove(time);
        if (!text.isEmpty() && !traffic.match(text).hasMatch())
            lines << text;
    }
    return lines;
}

TEST(LanguageRunTest, TheEnglishWindowShowsEnglishAndLogsWhatTheChineseOneLogs)
{
    Session chinese, english;
    ASSERT_TRUE(chinese.home.isValid() && english.home.isValid());
    start(chinese, "zh");
    start(english, "en");
    for (Session *run : {&chinese, &english}) {
        ASSERT_TRUE(run->process.waitForFinished(120000));
        EXPECT_EQ(run->process.exitStatus(), QProcess::NormalExit);
        const QString errors = QString::fromUtf8(run->process.readAllStandardError());
        EXPECT_FALSE(errors.contains(QStringLiteral("no English for"))) << errors.toStdString();
    }
    const QStringList steps = actions(chinese);
    for (const char *step : {"光栅连接成功", "点击【视图—通讯监视】", "校准成功", "设置成功"})
        EXPECT_TRUE(steps.contains(QString::fromUtf8(step))) << step << "\n" << steps.join('\n').toStdString();
    EXPECT_EQ(actions(english), steps);
}

} // namespace
