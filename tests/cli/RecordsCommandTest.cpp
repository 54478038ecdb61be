// kestra-cli report and diff against kestra-sim: the report written with no
// display at all, the comparison's table, its exit codes and its JSON.

#include "app/Gbk.h"
#include "cli/CliProcess.h"
#include "report/ComparisonFormat.h"
#include "support/KestraFixture.h" // texts printed as texts

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace clitest;

namespace {

class RecordsCommandTest : public CliFixture {
protected:
    // The curtain's parameters saved by kestra-cli itself, then changed in
    // the file by `edits` (register address → value).
    QString savedWith(const Simulator &sim, const QList<QPair<int, int>> &edits, int beams = 480)
    {
        const QString path = home.path() + QStringLiteral("/line7.ini");
        const Result saved = cli({"save", path, "--port", sim.port});
        EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return path;
        QString text = fromGbk(file.readAll());
        file.close();
        for (const auto &[reg, value] : edits)
            text.replace(QRegularExpression(QStringLiteral("(?m)^%1 =\\d+ ").arg(reg)), QStringLiteral("%1 =%2 ").arg(reg).arg(value));
        text.replace(QStringLiteral("16386 =480 "), QStringLiteral("16386 =%1 ").arg(beams));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(toGbk(text));
        return path;
    }
};

} // namespace

// As a commissioning script on a headless machine runs it: no display, no
// platform named.
TEST_F(RecordsCommandTest, ReportIsWrittenWithoutADisplay)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    const QString path = home.path() + QStringLiteral("/line7.pdf");

    const Result result = cli({"report", path, "--port", sim.port}, 2, environment);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "wrote " + path + "\n");
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QByteArray port = sim.port.toUtf8(); // alive through the loop below
    for (const char *value : {"光栅配置报告", "扫描方法", "直扫", "00123460—20240001—00000103", port.constData()})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
}

TEST_F(RecordsCommandTest, AReportIntoAMissingFolderIsRefusedBeforeConnecting)
{
    const Result result = cli({"report", home.path() + "/no/such/folder/r.pdf", "--port", "/dev/null"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("the folder does not exist")) << result.err.toStdString();
}

TEST_F(RecordsCommandTest, DiffOfTheCurtainsOwnFileSaysSoAndExits0)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const Result result = cli({"diff", savedWith(sim, {}), "--port", sim.port});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("光束数：光栅 480，文件 480\n没有差别：光栅的参数与文件相同\n"));
}

TEST_F(RecordsCommandTest, DiffPrintsTheTableOfDifferencesAndExits5)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    // Displayed measurement 1 TBB (was FBB), span low of analog output 2
    // 100, beam 37 masked.
    const QString file = savedWith(sim, {{0x3003, 0x0203}, {0x300C, 100}, {0x301C, 0x0010}});

    const Result text = cli({"diff", file, "--port", sim.port});
    EXPECT_EQ(text.exitCode, 5) << text.err.toStdString();
    const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << text.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("光束数：光栅 480，文件 480"));
    EXPECT_EQ(lines[1].simplified(), QStringLiteral("寄存器 页面 项目 光栅 文件"));
    EXPECT_EQ(lines[2].simplified(), QStringLiteral("0x3003 系统配置 公示测量1选择 FBB TBB"));
    EXPECT_EQ(lines[3].simplified(), QStringLiteral("0x300C 模拟配置 模拟量2输出跨度低值 0 100"));
    EXPECT_EQ(lines[4].simplified(), QStringLiteral("0x301C 测量信息 光束 37 未屏蔽 屏蔽"));
    EXPECT_EQ(lines[5], QStringLiteral("有 3 处差别"));
    // The columns line up on a terminal, where a Chinese character takes two.
    auto column = [](const QString &line, const QString &text) {
        return ComparisonFormat::displayWidth(line.left(line.indexOf(text)));
    };
    EXPECT_EQ(column(lines[2], QStringLiteral("系统配置")), column(lines[1], QStringLiteral("页面")));
    EXPECT_EQ(column(lines[4], QStringLiteral("未屏蔽")), column(lines[1], QStringLiteral("光栅")));

    const Result json = cli({"diff", file, "--json", "--port", sim.port});
    EXPECT_EQ(json.exitCode, 5);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(object.value("equal").toBool());
    EXPECT_EQ(object.value("beamCount").toObject().value("file").toInt(), 480);
    const QJsonArray differences = object.value("differences").toArray();
    ASSERT_EQ(differences.size(), 3);
    EXPECT_EQ(differences[1].toObject(), (QJsonObject{{"register", "0x300C"},
                                                       {"page", "模拟配置"},
                                                       {"field", "模拟量2输出跨度低值"},
                                                       {"curtain", "0"},
                                                       {"file", "100"}}));
}

TEST_F(RecordsCommandTest, DiffRefusesAFileFromAnotherBeamCountWithTheImportsText)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const Result result = cli({"diff", savedWith(sim, {{0x3003, 0}}, 96), "--port", sim.port});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_TRUE(result.err.contains(QStringLiteral("[参数不匹配] 保存的设置参数通道数和当前光栅通道数不匹配，当前参数无法导入使用")))
        << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("光束数：光栅 480，文件 96\n"));
}

TEST_F(RecordsCommandTest, DiffOfAMissingFileExits1)
{
    const Result result = cli({"diff", home.path() + "/none.ini", "--port", "/dev/null"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("no such file or not readable")) << result.err.toStdString();
}
