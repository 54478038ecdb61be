// kestra-cli doctor against kestra-sim behind a 16 ms latency timer: the
// figures as JSON with their stable keys, the advice that names the timer,
// and --apply keeping the pace and the probe window for the adapter.

#include "cli/CliProcess.h"
#include "setting/ProgramSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace clitest;

namespace {

class DoctorCommandTest : public CliFixture {};

} // namespace

TEST_F(DoctorCommandTest, MeasuresTheAdaptersLatencyTimerAndSaysWhereToSetIt)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--adapter-latency", "16"}));
    const Result result = cli({"doctor", "--json", "--apply", "--port", sim.port});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();

    const QJsonObject reply = json["replyTimeMs"].toObject();
    for (const char *key : {"min", "median", "p99"})
        EXPECT_TRUE(reply[key].isDouble()) << key;
    EXPECT_LE(reply["min"].toDouble(), reply["median"].toDouble());
    EXPECT_LE(reply["median"].toDouble(), reply["p99"].toDouble());
    EXPECT_NEAR(json["adapterLatencyMs"].toDouble(), 16, 2);
    EXPECT_EQ(json["echo"], QJsonValue(false));
    EXPECT_TRUE(json["charTimeUs"].isDouble());
    const QJsonObject errors = json["errors"].toObject();
    for (const char *key : {"crc", "address", "length", "mismatch", "timeout", "exception"})
        EXPECT_EQ(errors[key], QJsonValue(0)) << key;
    EXPECT_GT(json["exchanges"].toInt(), 20);
    const QJsonObject recommended = json["recommended"].toObject();
    EXPECT_EQ(recommended["pace"], QJsonValue("fast"));
    // The window holds the held-back replies.
    EXPECT_GT(recommended["probeWindowMs"].toInt(), 16);
    const QStringList advice = json["advice"].toVariant().toStringList();
    EXPECT_TRUE(advice.join('\n').contains("latency_timer")) << advice.join('\n').toStdString();

    // A pseudo-terminal has no adapter the system describes: it is kept by
    // its name.
    const auto kept = ProgramSettings::adapterTuning(home.path() + "/Setting", sim.port);
    ASSERT_TRUE(kept) << result.err.toStdString();
    EXPECT_TRUE(kept->fastPace);
    EXPECT_EQ(kept->probeWindowMs, recommended["probeWindowMs"].toInt());
}
