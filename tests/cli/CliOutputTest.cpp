// What a user and a script read of kestra-cli: the JSON against its
// documented schema, a usage error in two lines with the name meant, a
// fatal outcome as one error naming the line tried, and English with no
// Chinese left in it.

#include "cli/CliProcess.h"
#include "cli/JsonSchema.h"
#include "toolkit/Translation.h"

#include <QFile>

using namespace clitest;

namespace {

class CliOutputTest : public CliFixture {
protected:
    static JsonSchema schema()
    {
        QFile file(QStringLiteral(KESTRA_SOURCE_DIR "/docs/kestra-cli.schema.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return JsonSchema(doc.object());
    }

    static QJsonValue parsed(const QString &out)
    {
        const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8());
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }
};

// The JSON's shape is the schema's, in both languages: numbers as numbers,
// a list's item as its code with its text in the language shown.
TEST_F(CliOutputTest, ReadJsonKeepsTheSchemaWithNumbersAndCodedListValues)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    QJsonObject read[2];
    for (const bool english : {false, true}) {
        const Result result = cli({"read", "--json", "--lang", english ? "en" : "zh", "--port", sim.port});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(schema().problems(parsed(result.out)), QStringList()) << result.out.toStdString();
        read[english] = parsed(result.out).toObject();
        EXPECT_EQ(tk::containsChinese(result.out), !english) << result.out.toStdString();
    }
    const QJsonObject comm = read[1].value("comm").toObject();
    EXPECT_EQ(comm.value("address"), QJsonValue(65));
    EXPECT_EQ(comm.value("baud"), QJsonValue(19200));
    EXPECT_EQ(comm.value("parity"), (QJsonObject{{"code", 0}, {"text", "None"}}));
    EXPECT_EQ(read[0].value("comm").toObject().value("parity"), (QJsonObject{{"code", 0}, {"text", "无校验"}}));
    const QJsonObject measurement = read[1].value("measurement").toObject();
    EXPECT_TRUE(measurement.value("FBB").isDouble());
    EXPECT_EQ(measurement.value("total"), QJsonValue(480));
    EXPECT_EQ(measurement.value("beamSpacing"), QJsonValue(10.0));
    EXPECT_EQ(read[1].value("version").toObject().value("commSoftware").toString().left(1), QStringLiteral("V"));

    // What the schema refuses: a number as a string, a list value without
    // its code.
    QJsonObject wrong = read[1];
    QJsonObject stringly = comm;
    stringly.insert("address", "65");
    wrong.insert("comm", stringly);
    EXPECT_FALSE(schema().problems(wrong).isEmpty());
    stringly = comm;
    stringly.insert("parity", QJsonObject{{"text", "None"}});
    wrong.insert("comm", stringly);
    EXPECT_FALSE(schema().problems(wrong).isEmpty());
}

// Behind a network serial server the rate is the server's: null, in one
// style with every other command's JSON.
TEST_F(CliOutputTest, FindJsonKeepsTheSchema)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--address", "3", "--tcp", "127.0.0.1:0"}));
    const Result found = cli({"find", "--json", "--port", sim.port}, 1);
    ASSERT_EQ(found.exitCode, 0) << found.err.toStdString();
    EXPECT_EQ(schema().problems(parsed(found.out)), QStringList()) << found.out.toStdString();
    EXPECT_EQ(parsed(found.out), QJsonValue(QJsonObject{{"address", 3}, {"baud", QJsonValue()}}));
    EXPECT_EQ(found.out, QStringLiteral("{\n    \"address\": 3,\n    \"baud\": null\n}\n"));
}

// A usage error: the reason with the name meant, and where the help is;
// never the whole help.
TEST_F(CliOutputTest, AUsageErrorIsTwoLinesWithTheNameMeant)
{
    const struct {
        QStringList args;
        const char *says;
        const char *help;
    } cases[] = {
        {{"read", "--adress", "3"}, "unknown option --adress; did you mean --address?", "kestra-cli read --help"},
        {{"raed"}, "unknown command 'raed'; did you mean 'read'?", "kestra-cli --help"},
        {{"watch", "--feilds", "FBB"}, "did you mean --fields?", "kestra-cli watch --help"},
        {{"read", "measurment"}, "did you mean measurement?", "kestra-cli read --help"},
        {{"read", "--baud", "5"}, "bad value for --baud: '5' (9600, 19200 or 38400)", "kestra-cli read --help"},
        {{"read", "--xyzzy"}, "unknown option --xyzzy", "kestra-cli read --help"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result result = cli(c.args, 0);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty());
        const QStringList lines = result.err.trimmed().split('\n');
        EXPECT_EQ(lines.size(), 2) << result.err.toStdString();
        EXPECT_TRUE(lines.value(0).contains(QLatin1String(c.says))) << result.err.toStdString();
        EXPECT_TRUE(lines.value(1).contains(QLatin1String(c.help))) << result.err.toStdString();
    }
    EXPECT_FALSE(cli({"read", "--xyzzy"}, 0).err.contains(QStringLiteral("did you mean")));
    // The tests' own option is neither in the help nor offered.
    EXPECT_FALSE(cli({"--help"}, 0).out.contains(QStringLiteral("tick-ms")));
    EXPECT_FALSE(cli({"read", "--tick-m", "2"}, 0).err.contains(QStringLiteral("tick-ms")));
}

// A command that never reached a curtain ends with one error naming the
// port, address and baud rate tried, in English without a Chinese
// character or a missing translation: a silent curtain, a refused network
// serial server, a silent gateway.
TEST_F(CliOutputTest, AFatalOutcomeIsAnErrorNamingTheLineTriedInEnglish)
{
    Simulator silent;
    ASSERT_TRUE(silent.start({"--silent", "--address", "7"}));
    Simulator refused;
    ASSERT_TRUE(refused.start({"--tcp", "127.0.0.1:0"}));
    const QString refusedPort = refused.port;
    refused.kill();
    Simulator gateway;
    ASSERT_TRUE(gateway.start({"--silent", "--modbus-tcp", "127.0.0.1:0"}));
    const struct {
        QString port;
        QStringList options;
        QString error;
    } cases[] = {
        {silent.port,
         {"--address", "7", "--baud", "19200"},
         "kestra-cli: error: no answer from the curtain on " + silent.port + " (address 7, 19200 baud, parity None)"},
        {refusedPort,
         {"--address", "7"},
         "kestra-cli: error: could not open " + refusedPort + " (address 7; the baud rate is the server's)"},
        {gateway.port,
         {"--address", "9"},
         "kestra-cli: error: no answer from the curtain on " + gateway.port +
             " (unit id 9; the baud rate is the gateway's)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        const Result result = cli(QStringList{"read", "--lang", "en", "--port", c.port} + c.options);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err.trimmed().section('\n', -1), c.error) << result.err.toStdString();
        EXPECT_FALSE(tk::containsChinese(result.err + result.out)) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QStringLiteral("no English for")));
    }
}

} // namespace
