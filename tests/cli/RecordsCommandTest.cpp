// kestra-cli report and diff against kestra-sim: the report written with no
// display at all, the comparison's table, its exit codes and its JSON.

#include "cli/CliProcess.h"
#include "report/ComparisonFormat.h"
#include "setting/Gbk.h"
#include "support/KestraFixture.h" // texts printed as texts
#include "toolkit/Translation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace clitest;

namespace {

// Tests that need a curtain start a simulator of their own; the two about a bad path give
// /dev/null as the port, since the path must be refused first.
class RecordsCommandTest : public CliFixture {
protected:
    // The curtain's parameters saved by kestra-cli itself, then changed in
    // the file by `edits` (register address → value).
    QString savedWith(const Simulator &sim, const QList<QPair<int, int>> &edits, int beams = 480)
    {
        // The path is the same for each call, so a test can hold only one such file at a time.
        const QString path = home.path() + QStringLiteral("/line7.ini");
        const Result saved = cli({"save", path, "--port", sim.port});
        // EXPECT, not ASSERT: the ASSERT macros return without a value, which a function returning
        // QString cannot do.
        EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return path;
        // The file is GBK, so it is decoded before the text is searched and encoded again when
        // written.
        QString text = fromGbk(file.readAll());
        file.close();
        // Registers stand in the file in decimal at the start of a line: the edit {0x3003, 0x0203}
        // turns "12291 =… " into "12291 =515 ". The (?m) lets ^ match at each line, so a number
        // further along a line is not taken for a register. A register the file lacks changes
        // nothing.
        for (const auto &[reg, value] : edits)
            text.replace(QRegularExpression(QStringLiteral("(?m)^%1 =\\d+ ").arg(reg)),
                         QStringLiteral("%1 =%2 ").arg(reg).arg(value));
        // 16386 is the entry with the beam count. The default 480 puts back what was there; 96
        // makes the file look saved from another curtain.
        text.replace(QStringLiteral("16386 =480 "), QStringLiteral("16386 =%1 ").arg(beams));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(toGbk(text));
        return path;
    }
};

} // namespace

// As a commissioning script on a headless machine runs it: no display, no
// platform named. The report is in the language kestra-cli speaks, with
// the same values.
TEST_F(RecordsCommandTest, ReportIsWrittenWithoutADisplayInTheLanguageShown)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    // Display variables inherited from the machine running the tests would hide a report that
    // needs a screen, so they are taken out of the copy given to kestra-cli.
    QProcessEnvironment environment = CliFixture::environment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    const struct {
        const char *lang;
        const char *wrote;
        std::vector<const char *> texts;
    } cases[] = {
        {"zh", "wrote %1\n", {"光栅配置报告", "扫描方法", "直扫"}},
        {"en", "wrote %1\n", {"Light curtain configuration report", "Scan method", "Straight"}},
    };
    for (const auto &c : cases) {
        // One file for each language, so that the second round cannot pass on the first one's PDF.
        const QString path = home.path() + QStringLiteral("/line7-%1.pdf").arg(QLatin1String(c.lang));
        const Result result = cli({"report", path, "--lang", c.lang, "--port", sim.port}, 2, environment);
        ASSERT_EQ(result.exitCode, 0) << c.lang << result.err.toStdString();
        EXPECT_EQ(result.out, QString::fromUtf8(c.wrote).arg(path));
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // The signature of a PDF; this much is checked even where pdftotext is not installed.
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            continue;
        QProcess pdftotext;
        // The last argument "-" sends the text to standard output, and UTF-8 keeps the Chinese
        // readable.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, "-"});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        std::vector<const char *> expected = c.texts;
        const QByteArray port = sim.port.toUtf8(); // alive through the loop below
        // The number and the port are values, not wording, so both languages must show them
        // unchanged.
        expected.insert(expected.end(), {"00123460—20240001—00000103", port.constData()});
        for (const char *value : expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << c.lang << ": " << value;
        // Works both ways: the Chinese report must contain Chinese and the English one none, so a
        // single text left untranslated fails here.
        EXPECT_EQ(tk::containsChinese(text), QLatin1String(c.lang) == QLatin1String("zh")) << text.toStdString();
    }
}

// The daily log says what the window's 生成报告 and 比较参数 say of the same
// outcome, the file named in the system's own separators.
TEST_F(RecordsCommandTest, ReportAndDiffAreLoggedWithTheWindowsLines)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const QString report = home.path() + QStringLiteral("/line7.pdf");
    ASSERT_EQ(cli({"report", report, "--port", sim.port}).exitCode, 0);
    const QString saved = savedWith(sim, {});
    ASSERT_EQ(cli({"diff", saved, "--port", sim.port}).exitCode, 0);

    // Read after both commands, as one file for the day takes the lines of both.
    QFile logFile(home.path() + QStringLiteral("/Setting/Log/KESTRA-") + QDate::currentDate().toString("yyyyMMdd") +
                  QStringLiteral("-Log.txt"));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString log = fromGbk(logFile.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("报告已生成：") + QDir::toNativeSeparators(report))) << log.toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("比较参数：%1，没有差别：光栅的参数与文件相同").arg(QDir::toNativeSeparators(saved))))
        << log.toStdString();
}

// /dev/null is no curtain, so a message about the folder shows that the path was looked at before
// the port.
TEST_F(RecordsCommandTest, AReportIntoAMissingFolderIsRefusedBeforeConnecting)
{
    const Result result = cli({"report", home.path() + "/no/such/folder/r.pdf", "--port", "/dev/null"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("the folder does not exist")) << result.err.toStdString();
}

// No edits, so the file holds just what the curtain gave. The output is compared whole: the beam
// counts come first, then the verdict, with no table heading.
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

    // The table in either language; the page column and the curtain's
    // column line up on a terminal, where a Chinese character takes two.
    const struct {
        const char *lang;
        QStringList lines; // spaces simplified
        QStringList pageColumn;
        QStringList curtainColumn;
    } cases[] = {
        {"zh",
         {"光束数：光栅 480，文件 480", "寄存器 页面 项目 光栅 文件", "0x3003 系统配置 公示测量1选择 FBB TBB",
          "0x300C 模拟配置 模拟量2输出跨度低值 0 100", "0x301C 测量信息 光束 37 未屏蔽 屏蔽", "有 3 处差别"},
         {"页面", "系统配置"},
         {"光栅", "未屏蔽"}},
        {"en",
         {"Beam count: curtain 480, file 480", "Register Page Field Curtain File",
          "0x3003 System Display 1 value FBB TBB", "0x300C Analog Output 2 span low 0 100",
          "0x301C Measurement Beam 37 Not masked Masked", "3 differences"},
         {"Page", "System"},
         {"Curtain", "Not masked"}},
    };
    // The terminal column at which text begins, as the width of all that stands to its left. If
    // the text is absent, indexOf() gives -1 and left() takes the whole line.
    auto column = [](const QString &line, const QString &text) {
        return ComparisonFormat::displayWidth(line.left(line.indexOf(text)));
    };
    for (const auto &c : cases) {
        const Result text = cli({"diff", file, "--lang", c.lang, "--port", sim.port});
        EXPECT_EQ(text.exitCode, 5) << c.lang << text.err.toStdString();
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The beam counts, the heading, three differences and the total; the empty part after the
        // last line break is skipped.
        ASSERT_EQ(lines.size(), 6) << text.out.toStdString();
        // simplified() folds the padding, so only the wording is compared here; the alignment is
        // checked below on the lines as printed.
        for (int k = 0; k < lines.size(); ++k)
            EXPECT_EQ(lines[k].simplified(), c.lines[k]) << c.lang;
        EXPECT_EQ(column(lines[2], c.pageColumn[1]), column(lines[1], c.pageColumn[0])) << text.out.toStdString();
        // Row 4 is beam 37. The fields before this column differ in width from the heading's, so
        // padding by number of characters would show up here in Chinese.
        EXPECT_EQ(column(lines[4], c.curtainColumn[1]), column(lines[1], c.curtainColumn[0])) << text.out.toStdString();
    }

    // A script reads the same JSON whatever the language.
    const Result json = cli({"diff", file, "--json", "--port", sim.port});
    EXPECT_EQ(json.exitCode, 5);
    const Result englishJson = cli({"diff", file, "--json", "--lang", "en", "--port", sim.port});
    EXPECT_EQ(englishJson.exitCode, 5);
    // Equal to the last character, so --lang en leaves the page and field names in Chinese, as the
    // entry below has them.
    EXPECT_EQ(englishJson.out, json.out);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(object.value("equal").toBool());
    EXPECT_EQ(object.value("beamCount").toObject().value("file").toInt(), 480);
    const QJsonArray differences = object.value("differences").toArray();
    ASSERT_EQ(differences.size(), 3);
    // The entries follow the register order, so the second is 0x300C. Whole objects are compared:
    // a key added or dropped fails, and the values are strings, "100" and not 100.
    EXPECT_EQ(differences[1].toObject(), (QJsonObject{{"register", "0x300C"},
                                                      {"page", "模拟配置"},
                                                      {"field", "模拟量2输出跨度低值"},
                                                      {"curtain", "0"},
                                                      {"file", "100"}}));
}

// The file also has 0x3003 changed, so there is a difference to print if the comparison went on in
// spite of the beam counts.
TEST_F(RecordsCommandTest, DiffRefusesAFileFromAnotherBeamCountWithTheImportsText)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const Result result = cli({"diff", savedWith(sim, {{0x3003, 0}}, 96), "--port", sim.port});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_TRUE(result.err.contains(
        QStringLiteral("[参数不匹配] 保存的设置参数通道数和当前光栅通道数不匹配，当前参数无法导入使用")))
        << result.err.toStdString();
    // The counts are printed before the refusal, and no row for 0x3003 follows them.
    EXPECT_EQ(result.out, QStringLiteral("光束数：光栅 480，文件 96\n"));
}

// Exit code 1 keeps an unreadable file apart from 4, beam counts that do not match, and 5,
// differences found.
TEST_F(RecordsCommandTest, DiffOfAMissingFileExits1)
{
    const Result result = cli({"diff", home.path() + "/none.ini", "--port", "/dev/null"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("no such file or not readable")) << result.err.toStdString();
}
