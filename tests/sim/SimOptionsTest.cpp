/*
 * Checks the path from command-line words to a configured curtain. The arguments go through the
 * same joining, parsing and reading steps for each test, which fill a SimOptions or give an error
 * text. One test carries the values on into a Curtain and reads them back from its registers,
 * settings and faults; the tables check refusals and the line options on the SimOptions itself. A
 * new option usually needs a row in one of the tables.
 */
#include "sim/SimOptions.h"
#include "sim/Curtain.h"

#include <QCommandLineParser>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Parses kestra-sim's arguments as kestra-sim does; false with the message
// when they are refused.
bool parse(const QStringList &arguments, sim::SimOptions *options, QString *error)
{
    QCommandLineParser parser;
    sim::SimOptions::addTo(parser);
    // The joining has to come before the parse: QCommandLineParser gives an option one value, so
    // in "--late-reply-every 5 300" the 300 would be left as a stray positional argument. The
    // program name goes first because the parser skips the first word. parse() is used since
    // process() would end the test program on an error.
    if (!parser.parse(sim::SimOptions::joinTwoWordValues(QStringList{QStringLiteral("kestra-sim")} + arguments))) {
        *error = parser.errorText();
        return false;
    }
    // The parser knows only option names and missing values; ranges, formats and options that
    // exclude or need each other are refused here.
    return options->read(parser, error);
}

TEST(SimOptions, ValuesReachTheCurtain)
{
    sim::SimOptions options;
    QString error;
    ASSERT_TRUE(parse({"--address",
                       "12",
                       "--baud",
                       "9600",
                       "--parity",
                       "even",
                       "--beams",
                       "96",
                       "--receiver-pn",
                       "00123456-789ABCDE-000000FF",
                       "--calibration-code",
                       "1234:5678",
                       "--calibration-fails",
                       "--error-code",
                       "8",
                       "--drop-every",
                       "3",
                       "--corrupt-probability",
                       "0.25",
                       "--flip-register",
                       "0x3003",
                       "--chunk-bytes",
                       "4",
                       "--link",
                       "/tmp/tty-sim"},
                      &options, &error))
        << error.toStdString();

    // The settings go in at construction and applyTo() then works on the finished curtain, so the
    // checks below read the result of both steps.
    sim::Curtain curtain(options.settings);
    options.applyTo(curtain);
    EXPECT_EQ(curtain.line(), (sim::LineSettings{12, 9600, 2}));
    EXPECT_EQ(curtain.reg(0x4002), 96);
    // Each group of eight hex digits fills two registers, high word first: 00123456 gives 0x0012
    // and 0x3456, and 000000FF gives 0 and 0xFF.
    EXPECT_EQ(curtain.registers().values(0x4200, 6), (QList<quint16>{0x0012, 0x3456, 0x789A, 0xBCDE, 0, 0xFF}));
    // The code is read as hex without a prefix, and the half after the colon is word1.
    EXPECT_EQ(curtain.settings().calibrationCode.word1, 0x5678);
    EXPECT_FALSE(curtain.settings().calibrationSucceeds);
    // The error code shows in the high byte of the register: 8 << 8 is 0x0800.
    EXPECT_EQ(curtain.reg(0x4005), 0x0800);
    EXPECT_EQ(curtain.faults().drop.everyNth, 3);
    EXPECT_DOUBLE_EQ(curtain.faults().corruptCrc.probability, 0.25);
    EXPECT_EQ(curtain.faults().flipRegister, 0x3003);
    EXPECT_EQ(curtain.faults().chunkBytes, 4);
    EXPECT_EQ(options.linkPath, QStringLiteral("/tmp/tty-sim"));
}

// Each refusal names the option (or the stray word) and, where the range
// is not plain, says what is taken.
TEST(SimOptions, BadValuesAreRefusedByName)
{
    struct Bad {
        QStringList arguments;
        const char *says; // nullptr: the first argument
    };
    // Several rows sit just outside a limit, such as 248 for the address or 0 and 256 around 1 to
    // 255 ms. In the row with "5" and "--echo" the next word is an option and must not be taken as
    // the missing MS. The --replug rows with --tcp or without --replug-after test combinations, so
    // the message has to name both options.
    const QList<Bad> bad = {
        {{"--baud", "14400"}, nullptr},
        {{"--parity", "mark"}, nullptr},
        {{"--address", "248"}, nullptr},
        {{"--beams", "481"}, nullptr},
        {{"--drop-probability", "1.5"}, nullptr},
        {{"--receiver-pn", "0012"}, nullptr},
        {{"--calibration-code", "55AA"}, nullptr},
        {{"--adapter-latency", "0"}, "1 to 255 ms"},
        {{"--adapter-latency", "256"}, "1 to 255 ms"},
        {{"--bit-errors", "2"}, nullptr},
        {{"--duplicate-every", "0"}, nullptr},
        {{"--late-reply-every", "5"}, "N MS or N:MS"},
        {{"--late-reply-every", "0:300"}, "N MS or N:MS"},
        {{"--late-reply-every", "5", "--echo"}, "N MS or N:MS"},
        {{"--replug-after", "0"}, "seconds"},
        {{"--replug-after", "2", "--tcp", "127.0.0.1:0"}, "--tcp"},
        {{"--replug-link", "/tmp/tty-sim"}, "--replug-after"},
        {{"--gateway-stale-every", "x"}, nullptr},
        {{"stray", "--echo"}, "unexpected argument: stray"},
    };
    for (const Bad &c : bad) {
        sim::SimOptions options;
        QString error;
        EXPECT_FALSE(parse(c.arguments, &options, &error)) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(error.contains(c.arguments.first())) << error.toStdString();
        if (c.says) {
            EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        }
    }
}

// The name becomes the test's suffix, so it may hold only letters, digits and underscores. holds
// is a predicate because each row looks at different fields.
struct LineOptionCase {
    const char *name;
    QStringList arguments;
    std::function<bool(const sim::SimOptions &)> holds;
};

class SimLineOptions : public testing::TestWithParam<LineOptionCase> {};

TEST_P(SimLineOptions, ReachTheFaultPlan)
{
    sim::SimOptions options;
    QString error;
    // A refused parse ends the test here, so holds never judges options that were only partly
    // read.
    ASSERT_TRUE(parse(GetParam().arguments, &options, &error)) << error.toStdString();
    EXPECT_TRUE(GetParam().holds(options));
}

// The late-reply rows cover the spellings that must give the same pair: two words, a colon, a
// comma and an equals sign followed by a second word. The --echo after "5 300" shows that the
// joining stops after one extra word and leaves the next option intact. --replug-after takes
// seconds and is kept in milliseconds, so 1.5 becomes 1500.
const LineOptionCase kLineOptions[] = {
    {"adapter_latency", {"--adapter-latency", "16"}, [](auto &o) { return o.faults.adapterLatencyMs == 16; }},
    {"echo", {"--echo"}, [](auto &o) { return o.faults.echo; }},
    {"bit_errors", {"--bit-errors", "0.001"}, [](auto &o) { return o.faults.bitErrorRate == 0.001; }},
    {"noise_burst", {"--noise-burst-every", "4"}, [](auto &o) { return o.faults.noiseBurstEvery == 4; }},
    {"duplicate", {"--duplicate-every", "3"}, [](auto &o) { return o.faults.duplicateEvery == 3; }},
    {"late_two_words",
     {"--late-reply-every", "5", "300", "--echo"},
     [](auto &o) { return o.faults.lateReplyEvery == 5 && o.faults.lateReplyMs == 300 && o.faults.echo; }},
    {"late_colon",
     {"--late-reply-every", "5:300"},
     [](auto &o) { return o.faults.lateReplyEvery == 5 && o.faults.lateReplyMs == 300; }},
    {"late_equals_comma",
     {"--late-reply-every=2,40"},
     [](auto &o) { return o.faults.lateReplyEvery == 2 && o.faults.lateReplyMs == 40; }},
    {"late_equals_two_words",
     {"--late-reply-every=2", "40"},
     [](auto &o) { return o.faults.lateReplyEvery == 2 && o.faults.lateReplyMs == 40; }},
    {"replug",
     {"--replug-after", "1.5", "--replug-link", "/tmp/tty-new"},
     [](auto &o) { return o.replugAfterMs == 1500 && o.replugLinkPath == QStringLiteral("/tmp/tty-new"); }},
    {"gateway_stale",
     {"--modbus-tcp", "127.0.0.1:0", "--gateway-stale-every", "3"},
     [](auto &o) { return o.gatewayFaults.staleReplyEvery == 3; }},
};

INSTANTIATE_TEST_SUITE_P(Table, SimLineOptions, testing::ValuesIn(kLineOptions),
                         [](const testing::TestParamInfo<LineOptionCase> &info) { return info.param.name; });

} // namespace
