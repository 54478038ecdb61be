// kestra-cli in Chinese and in English: how the language is chosen, that
// what a person reads changes while the exit codes, the JSON and the daily
// log stay exactly as they are.

#include "cli/CliProcess.h"
#include "setting/Gbk.h"
#include "toolkit/Translation.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace clitest;

namespace {

class CliLanguageTest : public CliFixture {
protected:
    QString logPath() const
    {
        return settingFile(QStringLiteral("Log/KESTRA-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                           QStringLiteral("-Log.txt"));
    }

    // The daily log without its times: the first line's date and every
    // line's time stamp.
    QString logWithoutTimes() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QString text = fromGbk(file.readAll());
        static const QRegularExpression created(QStringLiteral("^文件创建于[^\\r\\n]*"));
        static const QRegularExpression stamp(QStringLiteral("(?m)^\\d\\d-\\d\\d-\\d\\d-\\d{3} "));
        return text.remove(created).remove(stamp);
    }
};

// Each language from where it comes: --lang (before or after the command),
// the window's remembered choice in KESTRA.ini, the system's locale. A port
// that cannot be opened gives the system's box before any curtain is
// needed, in the language chosen, with the same exit code; KESTRA.ini is
// never written.
TEST_F(CliLanguageTest, TheLanguageComesFromTheCommandLineTheWindowsChoiceOrTheLocale)
{
    const struct {
        const char *name;
        QStringList lang;      // the --lang arguments, if any
        bool langFirst;        // given before the command
        QByteArray remembered; // KESTRA.ini, or null for none
        const char *locale;
        bool english;
    } cases[] = {
        {"a locale without a language", {}, false, {}, "C", false},
        {"a Chinese locale", {}, false, {}, "zh_CN.UTF-8", false},
        {"another language's locale", {}, false, {}, "de_DE.UTF-8", true},
        {"the window's English", {}, false, "[UI]\r\nLanguage=en\r\n", "C", true},
        {"the window's Chinese over the locale", {}, false, "[UI]\r\nLanguage=zh\r\n", "en_US.UTF-8", false},
        {"--lang en over the window's Chinese", {"--lang", "en"}, false, "[UI]\r\nLanguage=zh\r\n", "C", true},
        {"--lang zh over the window's English",
         {"--lang", "zh"},
         false,
         "[UI]\r\nLanguage=en\r\n",
         "de_DE.UTF-8",
         false},
        {"--lang before the command", {"--lang=en"}, true, {}, "C", true},
        {"a remembered value that is no language", {}, false, "[UI]\r\nLanguage=fr\r\n", "C", false},
    };
    const QString iniPath = settingFile(QStringLiteral("KESTRA.ini"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniPath);
        if (!c.remembered.isNull()) {
            QFile ini(iniPath);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.remembered);
        }
        const QStringList command{"read", "--port", "/dev/null"};
        const Result result = cli(c.langFirst ? c.lang + command : command + c.lang, 2, environment(c.locale));

        EXPECT_EQ(result.exitCode, 2);
        const QString box = c.english
                                ? QStringLiteral("kestra-cli: warning: [Port not opened] Port not found or in use\n")
                                : QStringLiteral("kestra-cli: warning: [串口打开失败] 没有发现此串口或被占用\n");
        EXPECT_TRUE(result.err.startsWith(box)) << result.err.toStdString();
        QFile ini(iniPath);
        EXPECT_EQ(ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray(), c.remembered);
    }
}

// Against the simulated curtain: what is printed for a person in both
// languages, with the same exit code.
TEST_F(CliLanguageTest, ResultsAndBoxesInEachLanguageWithTheSameExitCode)
{
    const QString mismatched = home.path() + QStringLiteral("/480.ini");
    QFile out(mismatched);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[Holding Registers]\r\n12288 =1 \r\n[Light Number]\r\n16386 =480 \r\n");
    out.close();

    struct Printed {
        QString out;
        QString err; // a line of standard error
    };
    const struct {
        const char *name;
        QStringList simulator;
        QStringList command;
        int exitCode;
        Printed zh;
        Printed en;
    } cases[] = {
        {"a page read",
         {},
         {"read", "comm"},
         0,
         {"[通讯配置]\n本机地址（1-247）: 65\n波特率: 19200\n校验: 无校验\n", ""},
         {"[Comm]\nAddress (1-247): 65\nBaud rate: 19200\nParity: None\n", ""}},
        {"a silent curtain",
         {"--silent"},
         {"read"},
         2,
         {"", "kestra-cli: warning: [连接] 通讯超时，请检查通讯参数设置\n"},
         {"", "kestra-cli: warning: [Connect] Communication timed out. Please check the communication settings\n"}},
        {"a file for another beam count",
         {"--beams", "96"},
         {"load", mismatched, "--download"},
         4,
         {"", "保存的设置参数通道数和当前光栅通道数不匹配，当前参数无法导入使用\n"},
         {"", "The saved parameters are for another beam count than this curtain's. They cannot be imported\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Simulator sim;
        ASSERT_TRUE(sim.start(c.simulator + QStringList{"--tcp", "127.0.0.1:0"}));
        for (const bool english : {false, true}) {
            const Printed &expected = english ? c.en : c.zh;
            const Result result = cli(c.command + QStringList{"--lang", english ? "en" : "zh", "--port", sim.port});
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
            EXPECT_EQ(result.out, expected.out);
            EXPECT_TRUE(result.err.contains(expected.err)) << result.err.toStdString();
        }
    }
}

// A script and the log see no difference but the texts: the JSON has the
// same members, numbers and codes, its texts are in the language shown;
// every line of the daily log but its time is the same. The engine keeps
// its own tick here: a shorter one lets a busy machine split or join
// replies, and the log would tell those retries apart.
QJsonValue withoutTexts(const QJsonValue &value)
{
    if (value.isString())
        return QString();
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = withoutTexts(it.value());
    return object;
}

TEST_F(CliLanguageTest, TheJsonsCodesAndTheDailyLogAreTheSameInEitherLanguage)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--objects", "0", "--tcp", "127.0.0.1:0"}));
    QJsonObject json[2];
    QString log[2];
    for (const int english : {0, 1}) {
        QFile::remove(logPath());
        const Result result = cli({"read", "all", "--json", "--lang", english ? "en" : "zh", "--port", sim.port}, 0);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        json[english] = QJsonDocument::fromJson(result.out.toUtf8()).object();
        log[english] = logWithoutTimes();
    }
    const QJsonValue scan = json[0]["system"].toObject()["scanMethod"];
    EXPECT_EQ(scan, (QJsonObject{{"code", 1}, {"text", "直扫"}}));
    EXPECT_EQ(json[1]["system"].toObject()["scanMethod"].toObject()["code"], QJsonValue(1));
    EXPECT_FALSE(tk::containsChinese(QString::fromUtf8(QJsonDocument(json[1]).toJson())));
    EXPECT_EQ(withoutTexts(json[1]), withoutTexts(json[0]));
    EXPECT_TRUE(log[0].contains(QStringLiteral("开始连接光栅"))) << log[0].toStdString();
    EXPECT_EQ(log[1].toStdString(), log[0].toStdString());
}

} // namespace
