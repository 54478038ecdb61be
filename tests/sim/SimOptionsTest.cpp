/*
 * Runs argument lists through a real QCommandLineParser into sim::SimOptions and checks what comes
 * out. One test takes accepted values on into a sim::Curtain and reads them back from its line
 * settings, registers and fault settings. The other gives one bad value at a time and expects a
 * refusal whose message names the option.
 */
#include "sim/Curtain.h"
#include "sim/SimOptions.h"

#include <QCommandLineParser>

#include <gtest/gtest.h>

namespace {

// Parses kestra-sim's arguments; false with the message when they are refused.
bool parse(const QStringList &arguments, sim::SimOptions *options, QString *error)
{
    QCommandLineParser parser;
    sim::SimOptions::addTo(parser);
    // The parser takes the first list entry as the program name and skips it, so without this
    // prefix the first option would be lost.
    if (!parser.parse(QStringList{QStringLiteral("kestra-sim")} + arguments)) {
        *error = parser.errorText();
        return false;
    }
    // Reached only when the syntax is accepted; here the values themselves can still be refused.
    return options->read(parser, error);
}

TEST(SimOptions, ValuesReachTheCurtain)
{
    sim::SimOptions options;
    QString error;
    ASSERT_TRUE(parse({"--address", "12", "--baud", "9600", "--parity", "even", "--beams", "96",
                       "--receiver-pn", "00123456-789ABCDE-000000FF", "--calibration-code", "1234:5678",
                       "--calibration-fails", "--error-code", "8", "--drop-every", "3",
                       "--corrupt-probability", "0.25", "--flip-register", "0x3003", "--chunk-bytes", "4",
                       "--link", "/tmp/tty-sim"},
                      &options, &error))
        << error.toStdString();

    sim::Curtain curtain(options.settings);
    options.applyTo(curtain);
    EXPECT_EQ(curtain.line(), (sim::LineSettings{12, 9600, 2}));
    EXPECT_EQ(curtain.reg(0x4002), 96);
    // The 24 hex digits fill six registers in reading order, so 00123456 becomes 0x0012, 0x3456.
    EXPECT_EQ(curtain.registers().values(0x4200, 6), (QList<quint16>{0x0012, 0x3456, 0x789A, 0xBCDE, 0, 0xFF}));
    EXPECT_EQ(curtain.settings().calibrationCode.word1, 0x5678);
    EXPECT_FALSE(curtain.settings().calibrationSucceeds);
    // Error code 8 is expected in the high byte: 8 << 8 is 0x0800.
    EXPECT_EQ(curtain.reg(0x4005), 0x0800);
    EXPECT_EQ(curtain.faults().drop.everyNth, 3);
    EXPECT_DOUBLE_EQ(curtain.faults().corruptCrc.probability, 0.25);
    EXPECT_EQ(curtain.faults().flipRegister, 0x3003);
    EXPECT_EQ(curtain.faults().chunkBytes, 4);
    EXPECT_EQ(options.linkPath, QStringLiteral("/tmp/tty-sim"));
}

TEST(SimOptions, BadValuesAreRefusedByName)
{
    const QList<QStringList> bad = {
        {"--baud", "14400"}, {"--parity", "mark"}, {"--address", "248"}, {"--beams", "481"},
        {"--drop-probability", "1.5"}, {"--receiver-pn", "0012"}, {"--calibration-code", "55AA"},
    };
    for (const QStringList &arguments : bad) {
        sim::SimOptions options;
        QString error;
        EXPECT_FALSE(parse(arguments, &options, &error)) << arguments.join(' ').toStdString();
        // The first entry is the option with its dashes, so the message must contain "--baud", for
        // instance.
        EXPECT_TRUE(error.contains(arguments.first())) << error.toStdString();
    }
}

} // namespace
