// kestra-cli run as a process against kestra-sim, on a pseudo-terminal and
// over TCP, as a commissioning script would run it.

#include "cli/CliProcess.h"
#include "setting/Gbk.h"
#include "sim/Curtain.h"
#include "support/KestraFixture.h" // texts printed as texts

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace clitest;

namespace {

// A register of a curtain built with the simulator's defaults.
class Registers {
public:
    explicit Registers(const sim::CurtainSettings &settings)
        : m_curtain(settings)
    {
    }
    int operator()(int reg) const
    {
        QList<quint16> values;
        const auto kind = reg >= 0x4000 ? sim::RegisterKind::Input : sim::RegisterKind::Holding;
        return m_curtain.read(kind, reg, 1, &values) == 0 ? values.value(0) : -1;
    }

private:
    sim::Curtain m_curtain;
};

// Pads with zeros to four digits, so 0x1A becomes "001A"; without the padding the groups of a part
// number would vary in length.
QString hex4(int value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }
QString hex2(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

// A part number as the version page writes it: three groups of eight hex
// digits joined by full-width dashes.
QString partNumber(const Registers &r, int first)
{
    const QString dash = QStringLiteral("—");
    return hex4(r(first)) + hex4(r(first + 1)) + dash + hex4(r(first + 2)) + hex4(r(first + 3)) + dash +
           hex4(r(first + 4)) + hex4(r(first + 5));
}

// A file that cannot be opened reads as empty text, so a missing file shows up as a failed
// contains() check in the caller.
QString readGbk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? fromGbk(file.readAll()) : QString();
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CliTest : public CliFixture {};

} // namespace

// The curtain's registers, decoded here independently of the pages, against
// what `read all --json` prints for them.
TEST_F(CliTest, ReadAllJsonIsTheCurtainsRegistersDecoded)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--objects", "0"}));
    const Result result = cli({"read", "all", "--json", "--port", sim.port});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();

    sim::CurtainSettings settings;
    settings.objectCount = 0;
    const Registers r(settings);
    const QStringList scanMethods{"禁止",         "直扫",         "单边扫",        "双边扫-步进1", "双边扫-步进2",
                                  "双边扫-步进4", "双边扫-步进8", "双边扫-步进16", "双边扫-步进32"};
    const QStringList gains{"高增益", "低增益"};
    const QStringList parities{"无校验", "奇校验", "偶检验"};
    const int hours = (r(0x400B) << 16) + r(0x400A);
    const struct {
        const char *section;
        const char *key;
        QString expected;
    } cases[] = {
        {"version", "receiverPn", partNumber(r, 0x4200)},
        {"version", "emitterPn", partNumber(r, 0x4207)},
        {"version", "commPn", partNumber(r, 0x4300)},
        {"version", "receiverSoftware", "V" + hex2(r(0x4206) >> 8)},
        {"version", "receiverHardware", "V" + hex2(r(0x4206) & 0xFF)},
        {"version", "commSoftware", "V" + hex2(r(0x4306) >> 8)},
        {"diagnostics", "receiverChannels", QString::number(r(0x4002))},
        {"diagnostics", "emitterChannels", QString::number(r(0x4000))},
        {"diagnostics", "hours", QString::number(hours)},
        {"diagnostics", "error", r(0x4005) < 256 ? QStringLiteral("光栅工作正常") : QString()},
        {"comm", "address", QString::number(r(0x3100) & 0xFF)},
        {"comm", "parity", parities.value(r(0x3100) >> 8)},
        {"system", "scanMethod", scanMethods.value(r(0x3000) & 0xFF)},
        {"system", "gain", gains.value((r(0x3001) >> 8) - 1)},
        {"analog", "analog1.spanLow", QString::number(r(0x3008))},
        {"analog", "analog2.spanHigh", QString::number(r(0x300D))},
        {"discrete", "discrete1.lowThreshold", QString::number(r(0x3012))},
        {"discrete", "discrete2.highHysteresis", QString::number(r(0x3017))},
        {"discrete", "discrete2.highThreshold", QString::number(r(0x3019))},
        {"measurement", "total", QString::number(r(0x4002))},
        {"measurement", "blocked", QStringLiteral("0")},
    };
    // A number is a JSON number, a list's item its code and text.
    auto shown = [](const QJsonValue &v) {
        return v.isDouble()   ? QString::number(v.toDouble(), 'g', 12)
               : v.isObject() ? v.toObject().value("text").toString()
                              : v.toString();
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(json.value(c.section).toObject().value(c.key)), c.expected) << c.section << "." << c.key;
    EXPECT_EQ(json["comm"].toObject()["parity"].toObject()["code"], QJsonValue(r(0x3100) >> 8));
    EXPECT_EQ(json["system"].toObject()["scanMethod"].toObject()["code"], QJsonValue(r(0x3000) & 0xFF));
    EXPECT_EQ(json["diagnostics"].toObject()["hours"], QJsonValue(hours));
    EXPECT_EQ(json.keys(),
              (QStringList{"analog", "comm", "diagnostics", "discrete", "measurement", "system", "version"}));
}

TEST_F(CliTest, ReadsOneSectionAsLabelledLines)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const Result result = cli({"read", "comm", "--port", sim.port});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The whole output is compared, so an extra section or line fails as well. Address, baud rate
    // and parity are what the simulator has when started without those options.
    EXPECT_EQ(result.out, QStringLiteral("[通讯配置]\n本机地址（1-247）: 65\n波特率: 19200\n校验: 无校验\n"));
}

// A one-shot command reads the blocks it shows and no others, the first of
// them answering for the curtain, and the daily log says the connect as the
// connect button's does.
TEST_F(CliTest, AOneShotCommandReadsOnlyTheBlocksItShows)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({}));
    const QString file = home.path() + QStringLiteral("/saved.ini");
    const struct {
        QStringList command;
        QStringList blocks; // in the order they are read
    } cases[] = {
        {{"read", "version"}, {"42", "43"}},
        {{"read", "measurement"}, {"30", "41", "40"}},
        {{"read", "comm"}, {"31"}},
        {{"read", "diagnostics"}, {"30", "40"}},
        {{"read", "all"}, {"30", "31", "41", "40", "42", "43"}},
        {{"save", file}, {"30", "40"}},
        {{"diff", file}, {"30", "40"}},
    };
    const QRegularExpression blockRead(QStringLiteral("^读(\\d\\d)XX地址寄存器$"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        const Result result = cli(c.command + QStringList{"--verbose", "--port", sim.port});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        QStringList read;
        const QStringList lines = result.err.split('\n');
        for (const QString &line : lines)
            if (const QRegularExpressionMatch m = blockRead.match(line); m.hasMatch())
                read << m.captured(1);
        EXPECT_EQ(read, c.blocks) << result.err.toStdString();
        const qsizetype started = lines.indexOf(QStringLiteral("开始连接光栅"));
        const qsizetype connected = lines.indexOf(QStringLiteral("光栅连接成功"));
        EXPECT_GE(started, 0);
        EXPECT_GT(connected, started);
    }
}

// Saved over one line and loaded with the download over the other: the
// download is verified by reading the whole block back.
TEST_F(CliTest, SaveThenLoadWithDownloadRoundTrips)
{
    Simulator pty, tcp;
    ASSERT_TRUE(pty.start({}));
    ASSERT_TRUE(tcp.start({"--tcp", "127.0.0.1:0"}));
    const QString file = home.path() + QStringLiteral("/line7.ini");

    const Result saved = cli({"save", file, "--port", pty.port});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // The save's reminder is no warning: the save did what it was asked.
    EXPECT_EQ(saved.err, QStringLiteral("kestra-cli: note: [保存所有参数] 请注意保存的是当前光栅的运行参数\n"));
    const QString text = readGbk(file);
    EXPECT_TRUE(text.contains(QStringLiteral("[Holding Registers]")));
    EXPECT_TRUE(text.contains(QStringLiteral("12343 ="))); // 0x3037, the last register
    EXPECT_TRUE(text.contains(QStringLiteral("[Light Number]")));
    EXPECT_TRUE(text.contains(QStringLiteral("16386 =480")));

    const Result loaded = cli({"load", file, "--download", "--port", tcp.port});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_TRUE(loaded.err.contains(QStringLiteral("写入参数成功"))) << loaded.err.toStdString();
}

// A curtain that answers 300 ms after each request, at the fast pace and
// the program's own tick: every read goes out twice, and the late answer to
// the second copy of a read comes in ahead of the write's acknowledgement.
// It is dropped, the acknowledgement behind it taken, and the download
// verified; the curtain holds the file's values.
TEST_F(CliTest, ADownloadToASlowCurtainAtTheFastPaceIsVerified)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--response-delay", "300"}));
    const QString file = home.path() + QStringLiteral("/slow.ini");
    // At the program's own tick the time-out (500 ticks, 4 s) leaves a loaded
    // machine's simulator room for its 300 ms; the tests' 2 ms tick would
    // leave 1 s.
    ASSERT_EQ(cli({"save", file, "--port", sim.port}, 8).exitCode, 0);
    const Registers r{sim::CurtainSettings{}};
    QString text = readGbk(file);
    text.replace(QRegularExpression(QStringLiteral("12296 =\\d+")),
                 QStringLiteral("12296 =%1").arg(r(0x3008) == 100 ? 200 : 100));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toLatin1());
    out.close();

    const Result loaded = cli({"load", file, "--download", "--port", sim.port}, 8);
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_TRUE(loaded.err.contains(QStringLiteral("写入参数成功"))) << loaded.err.toStdString();
    EXPECT_EQ(cli({"diff", file, "--port", sim.port}, 8).exitCode, 0);
}

TEST_F(CliTest, AFileFromAnotherBeamCountIsRefused)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--beams", "96", "--tcp", "127.0.0.1:0"}));
    const QString file = home.path() + QStringLiteral("/480.ini");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The smallest file that serves the case: one holding register, 12288 or 0x3000, and a channel
    // count of 480 against the simulator's 96.
    out.write("[Holding Registers]\r\n12288 =1 \r\n[Light Number]\r\n16386 =480 \r\n");
    // Closing flushes the text to disk before the other process opens the file.
    out.close();

    const Result result = cli({"load", file, "--download", "--port", sim.port});
    // The refusal has an exit code of its own, apart from the 2 of a curtain that cannot be
    // reached.
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_TRUE(result.err.contains(QStringLiteral("保存的设置参数通道数和当前光栅通道数不匹配，当前参数无法导入使用")))
        << result.err.toStdString();
}

// --all goes on through every rate (at the fast pace three rounds of them)
// and lists each curtain once, with what a connect reads of it.
TEST_F(CliTest, FindAllListsEveryCurtainWithItsBeamsAndVersions)
{
    limitMs = 180000; // three rounds of all rates take over a minute
    Simulator sim;
    ASSERT_TRUE(sim.start({"--address", "200", "--baud", "38400", "--beams", "96"}));
    const Result result = cli({"find", "--all", "--json", "--baud", "38400", "--port", sim.port}, 1);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 1) << result.out.toStdString();
    const QJsonObject curtain = list[0].toObject();
    EXPECT_EQ(curtain["address"].toInt(), 200);
    EXPECT_EQ(curtain["baud"].toInt(), 38400);
    EXPECT_EQ(curtain["beams"].toInt(), 96);
    EXPECT_TRUE(curtain["versions"].toObject()["receiver"].toString().startsWith(QLatin1Char('V')));
    EXPECT_TRUE(result.err.contains(QStringLiteral("searching at 9600 baud")));
    EXPECT_TRUE(result.err.contains(QStringLiteral("searching at 19200 baud")));
    EXPECT_TRUE(result.err.contains(QStringLiteral("round 3 of 3"))) << result.err.toStdString();
    EXPECT_EQ(result.err.count(QStringLiteral("found address 200")), 1) << result.err.toStdString();
}

// Every second reply damaged: the answer to the probe comes whole, the one
// to its confirmation damaged, and the confirmation is asked for again.
TEST_F(CliTest, FindAsksADamagedConfirmationAgain)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--corrupt-every", "2"}));
    const Result result = cli({"find", "--port", sim.port}, 1);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("address 65, 19200 baud\n"));
}

// A link beside the script, named relative to the current folder, opens as
// the device it leads to, with or without "./".
TEST_F(CliTest, APortNamedRelativeToTheCurrentFolderOpens)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--link", home.filePath(QStringLiteral("tty-link"))}));
    workingFolder = home.path();
    for (const char *port : {"tty-link", "./tty-link"}) {
        const Result result = cli({"read", "comm", "--port", port});
        EXPECT_EQ(result.exitCode, 0) << port << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.isEmpty()) << port << ": " << result.err.toStdString();
    }
    const Result missing = cli({"read", "comm", "--port", "no-link"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, QStringLiteral("kestra-cli: error: no-link: no such port\n"));
}

// Every address at 9600 first, then 19200: the search's own timing, on a
// line where the baud rate matters.
TEST_F(CliTest, FindsTheCurtainAtAddress12And19200From9600)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--address", "12", "--baud", "19200"}));
    const Result result = cli({"find", "--baud", "9600", "--port", sim.port}, 1);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("address 12, 19200 baud\n"));
    EXPECT_TRUE(result.err.contains(QStringLiteral("searching at 19200 baud")));
    EXPECT_TRUE(readGbk(home.path() + QStringLiteral("/Setting/Log/KESTRA-") +
                        QDate::currentDate().toString("yyyyMMdd") + QStringLiteral("-Log.txt"))
                    .contains(QStringLiteral("光栅地址：12   光栅波特率：19200")));
}

TEST_F(CliTest, WatchPrintsAHeaderAndOneTimeStampedLinePerSample)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const Result result = cli({"watch", "--count", "20", "--fields", "FBB,lbb,blocked", "--beams", "--live-refresh",
                               "fast", "--port", sim.port});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.first(), QStringLiteral("time,FBB,LBB,blocked,beams"));
    const QRegularExpression row(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3},[\\d.]+,[\\d.]+,\\d+,[.XM]{480}$"));
    for (int k = 1; k < lines.size(); ++k)
        EXPECT_TRUE(row.match(lines[k]).hasMatch()) << lines[k].toStdString();
    EXPECT_LE(lines[1].left(23), lines.last().left(23));
}

// Two seconds of live samples at the program's own tick: about two
// pictures a second, none lost to the sampling's opening reads.
TEST_F(CliTest, WatchForADurationGivesTheSamplesOfThatTime)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const Result result = cli({"watch", "--duration", "2", "--fields", "FBB", "--port", sim.port}, 8);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 1 + 3) << result.out.toStdString();
    const auto at = [](const QString &line) { return QDateTime::fromString(line.left(23), Qt::ISODateWithMs); };
    EXPECT_LE(at(lines[1]).msecsTo(at(lines.last())), 2000);
}

// A wrong address named once is not remembered: the next command without
// one still reaches the curtain at the address that answered before.
TEST_F(CliTest, LineSettingsAreRememberedOnlyOnceTheCurtainAnswered)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--address", "12"}));
    ASSERT_EQ(cli({"read", "comm", "--address", "12", "--port", sim.port}).exitCode, 0);
    const Result wrong = cli({"read", "comm", "--address", "13", "--port", sim.port});
    EXPECT_EQ(wrong.exitCode, 2);
    const Result again = cli({"read", "comm", "--port", sim.port});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(readGbk(home.path() + QStringLiteral("/Setting/ComSet.ini")).contains(QStringLiteral("地址=12 ")));
}

// Over a network serial server the rate is the server's: the search names
// no baud rate it did not set.
TEST_F(CliTest, FindOverANetworkServerNamesNoBaudRate)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--address", "3", "--tcp", "127.0.0.1:0"}));
    const Result result = cli({"find", "--port", sim.port}, 1);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("address 3\n"));
    EXPECT_FALSE(result.err.contains(QStringLiteral(" baud\n"))) << result.err.toStdString();
    const Result json = cli({"find", "--json", "--port", sim.port}, 1);
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object(),
              (QJsonObject{{"address", 3}, {"baud", QJsonValue()}}));
}

TEST_F(CliTest, ASilentCurtainExits2WithAMessage)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--silent"}));
    const Result result = cli({"read", "--port", sim.port});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(QStringLiteral("通讯超时，请检查通讯参数设置"))) << result.err.toStdString();
    // A failed read leaves standard output empty, so a script cannot take part of a result for a
    // whole one.
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(CliTest, ARefusedNetworkPortExits2NamingTheHost)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const QString port = sim.port;
    sim.kill(); // nothing listens on that port any more
    const Result result = cli({"read", "--port", port});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(port.mid(6))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("没有发现此串口或被占用")));
}

// The curtain moves, the program follows it, and ComSet.ini remembers the
// new settings: the next command reaches the curtain without being told.
TEST_F(CliTest, SetCommMovesTheCurtainAndComSetFollows)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({}));
    const Result moved = cli({"set-comm", "--address", "12", "--baud", "9600", "--parity", "even", "--port", sim.port});
    ASSERT_EQ(moved.exitCode, 0) << moved.err.toStdString();
    EXPECT_EQ(moved.out, QStringLiteral("address 12, 9600 baud, parity even (ComSet.ini updated)\n"));
    const QString comSet = readGbk(settingFile(QStringLiteral("ComSet.ini")));
    EXPECT_TRUE(comSet.contains(QStringLiteral("波特率=9600 "))) << comSet.toStdString();
    EXPECT_TRUE(comSet.contains(QStringLiteral("地址=12 ")));
    EXPECT_TRUE(comSet.contains(QStringLiteral("校验=2 ")));

    const Result read = cli({"read", "comm", "--json", "--port", sim.port});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QJsonObject comm = QJsonDocument::fromJson(read.out.toUtf8()).object().value("comm").toObject();
    EXPECT_EQ(comm.value("address"), QJsonValue(12));
    EXPECT_EQ(comm.value("baud"), QJsonValue(9600));
}

TEST_F(CliTest, BadArgumentsExit1WithAPointerToTheHelp)
{
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"read", "everything"},
        {"read", "--address", "0"},
        {"read", "--baud", "4800"},
        {"read", "--parity", "space"},
        {"read", "--download"},
        {"save"},
        {"load", "a.ini", "b.ini"},
        {"set-comm"},
        {"watch", "--fields", "FBB,XYZ"},
        {"watch", "--count", "5", "--duration", "2"},
        {"watch", "--count"},
        {"watch", "--live-refresh", "quick"},
        {"read", "--lang", "fr"},
        {"--lang", "EN_us", "ports"},
        {"read", "--lang"},
        {"--lang", "en"},
        {"load", "/nonexistent/parameters.ini"},
    };
    for (const QStringList &args : cases) {
        const Result result = run(args);
        EXPECT_EQ(result.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("kestra-cli: "))) << args.join(' ').toStdString();
        if (!args.contains(QStringLiteral("load"))) {
            EXPECT_TRUE(result.err.contains(QStringLiteral("for more information."))) << args.join(' ').toStdString();
            EXPECT_FALSE(result.err.contains(QStringLiteral("Usage: kestra-cli"))) << args.join(' ').toStdString();
        }
    }
}

TEST_F(CliTest, HelpExplainsEveryCommand)
{
    const Result overview = run({"--help"});
    EXPECT_EQ(overview.exitCode, 0);
    for (const char *command : {"ports", "find", "read", "save", "load", "set-comm", "watch"}) {
        EXPECT_TRUE(overview.out.contains(QLatin1String(command)));
        const Result help = run({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: kestra-cli ") + command)) << help.out.toStdString();
    }
    // A command that prints --json says so in its help.
    for (const char *command : {"ports", "find", "read", "diff"}) {
        const Result help = run({command, "--help"});
        EXPECT_TRUE(help.out.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("[--json]"))) << command;
        EXPECT_TRUE(help.out.contains(QStringLiteral("With --json")) || QLatin1String(command) == "diff") << command;
    }
}

// The help's Chinese names of the window's menus come out as written.
TEST_F(CliTest, HelpNamesTheWindowsMenusInChinese)
{
    const Result overview = run({"--help"});
    // run() sets the "C" locale and decodes the output as UTF-8, so the Chinese and the arrow must
    // be printed as UTF-8 whatever the locale says.
    EXPECT_TRUE(overview.out.contains(QStringLiteral("设置 → 快速刷新"))) << overview.out.toStdString();
    const Result read = run({"read", "--help"});
    EXPECT_TRUE(read.out.contains(QStringLiteral("设置 → 快速刷新"))) << read.out.toStdString();
}
