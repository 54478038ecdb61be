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
    // The simulated line is clean; a machine busy with other programs may
    // still deliver a reply late now and then, so the errors are counted,
    // not required to be none, and the pace follows them.
    const QJsonObject errors = json["errors"].toObject();
    int errorCount = 0;
    for (const char *key : {"crc", "address", "length", "mismatch", "timeout", "exception"}) {
        EXPECT_TRUE(errors[key].isDouble()) << key;
        errorCount += errors[key].toInt();
    }
    const int exchanges = json["exchanges"].toInt();
    EXPECT_GT(exchanges, 20);
    EXPECT_LT(errorCount * 4, exchanges);
    const QJsonObject recommended = json["recommended"].toObject();
    if (errorCount == 0) {
        EXPECT_EQ(recommended["pace"], QJsonValue("fast"));
    }
    // The window holds the held-back replies.
    EXPECT_GT(recommended["probeWindowMs"].toInt(), 16);
    const QStringList advice = json["advice"].toVariant().toStringList();
    EXPECT_TRUE(advice.join('\n').contains("latency_timer")) << advice.join('\n').toStdString();

    // A pseudo-terminal has no adapter the system describes: it is kept by
    // its name.
    const auto kept = ProgramSettings::adapterTuning(home.path() + "/Setting", sim.port);
    ASSERT_TRUE(kept) << result.err.toStdString();
    EXPECT_EQ(kept->fastPace, recommended["pace"] == QJsonValue("fast"));
    EXPECT_EQ(kept->probeWindowMs, recommended["probeWindowMs"].toInt());
}
