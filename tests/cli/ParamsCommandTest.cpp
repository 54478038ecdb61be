// kestra-cli params: a parameter file without a curtain, shown in the
// pages' terms and changed with the pages' checks; kestra-cli registers: the
// register map. Against a file kestra-cli saved from kestra-sim.

#include "cli/CliProcess.h"
#include "paramfile/ParameterIni.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace clitest;

namespace {

class ParamsCommandTest : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
        const Result saved = cli({"save", saved_, "--port", sim.port});
        ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        original = bytesOf(saved_);
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A fresh copy of the saved file.
    QString copy()
    {
        const QString path = home.path() + QStringLiteral("/copy.ini");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(saved_, path));
        return path;
    }

    Simulator sim;
    const QString saved_ = home.path() + QStringLiteral("/desk.ini");
    QByteArray original;
};

struct SetCase {
    QStringList settings;
    int exitCode;
    QList<QPair<int, int>> changed; // register, its new value's bits as masked
    int mask = 0xFFFF;
};

} // namespace

// The curtain's defaults: scan method 1 (直扫), displays FBB and LBB,
// 480 beams, spans 0..4095.
TEST_F(ParamsCommandTest, SetTakesWhatThePagesTakeAndRefusesTheRestLeavingTheFile)
{
    const QList<SetCase> cases = {
        {{"scanMethod=单边扫"}, 0, {{0x3000, 2}}, 0x00FF},
        {{"scanMethod=2", "display1=TBB"}, 0, {{0x3000, 2}, {0x3003, 3}}, 0x00FF},
        {{"gain=low gain"}, 0, {{0x3001, 0x0200}}, 0xFF00},
        {{"analog1.spanHigh=4000"}, 0, {{0x3009, 4000}}},
        {{"discrete1.highHysteresis=481"}, 0, {{0x3011, 481}}},
        {{"analog1.spanLow=5000"}, 4, {}},         // above the span's 4095
        {{"analog1.spanLow=4095"}, 4, {}},         // not below the span's high value
        {{"discrete1.highHysteresis=482"}, 4, {}}, // above N + 1
        {{"scanMethod=9"}, 4, {}},                 // a code the list does not offer
        {{"scanMethod=2", "display1=OD"}, 4, {}},  // single-sided scanning measures no diameter
        {{"gain=medium"}, 4, {}},
        {{"noSuchField=1"}, 1, {}},
    };
    for (const SetCase &c : cases) {
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        const QString path = copy();
        QStringList args{"params", path};
        for (const QString &s : c.settings)
            args << "--set" << s;
        const Result r = cli(args, 0);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_EQ(bytesOf(path), original);
            EXPECT_FALSE(r.err.isEmpty());
            continue;
        }
        const ParameterIni before(saved_), after(path);
        for (int slot = 0; slot < 56; ++slot) {
            const int reg = 0x3000 + slot;
            const auto changed =
                std::find_if(c.changed.begin(), c.changed.end(), [reg](auto p) { return p.first == reg; });
            if (changed == c.changed.end())
                EXPECT_EQ(after.registerValue(slot), before.registerValue(slot)) << std::hex << reg;
            else
                EXPECT_EQ(after.registerValue(slot) & c.mask, changed->second) << std::hex << reg;
        }
        // Only the changed entries' lines differ.
        const QList<QByteArray> a = original.split('\n'), b = bytesOf(path).split('\n');
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        for (int i = 0; i < a.size(); ++i)
            differing += a[i] != b[i] ? 1 : 0;
        EXPECT_EQ(differing, c.changed.size());
    }

    // One --set may name several fields; without it, a NAME=VALUE is no argument.
    const QString path = copy();
    EXPECT_EQ(cli({"params", path, "--set", "scanMethod=2", "display1=TBB"}, 0).exitCode, 0);
    EXPECT_EQ(ParameterIni(path).registerValue(3) & 0xFF, 3);
    EXPECT_EQ(cli({"params", path, "display1=LBB"}, 0).exitCode, 1);
    EXPECT_EQ(ParameterIni(path).registerValue(3) & 0xFF, 3);
}

TEST_F(ParamsCommandTest, JsonNamesTheFieldsWithNumbersAndListValues)
{
    const Result r = cli({"params", saved_, "--json", "--lang", "en"}, 0);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(json.value("beams").toInt(), 480);
    EXPECT_EQ(json.value("system").toObject().value("scanMethod").toObject(),
              (QJsonObject{{"code", 1}, {"text", "Straight"}}));
    EXPECT_TRUE(json.value("analog").toObject().value("analog1.spanHigh").isDouble());
    EXPECT_TRUE(json.value("discrete").toObject().contains("discrete2.type"));
}

// Prepared at the desk, downloaded later: the curtain then equals the file.
TEST_F(ParamsCommandTest, AFileChangedOfflineDownloadsAndDiffFindsNoDifference)
{
    const QString path = copy();
    ASSERT_EQ(cli({"params", path, "--set", "scanMethod=2", "--set", "analog2.spanHigh=3000"}, 0).exitCode, 0);
    EXPECT_EQ(cli({"diff", path, "--port", sim.port}).exitCode, 5);
    const Result loaded = cli({"load", path, "--download", "--port", sim.port});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    const Result diff = cli({"diff", path, "--port", sim.port});
    EXPECT_EQ(diff.exitCode, 0) << diff.out.toStdString();
}

// Every register the pages use, each with its name and meaning in both
// languages; the CSV has the same rows.
TEST_F(ParamsCommandTest, RegistersListsTheMapWithoutACurtain)
{
    const Result json = cli({"registers", "--json"}, 0);
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray registers = QJsonDocument::fromJson(json.out.toUtf8()).object().value("registers").toArray();
    EXPECT_EQ(registers.size(), 56 + 3 + 4 + 44 + 22 + 14 + 7);
    EXPECT_EQ(registers.at(0).toObject().value("name").toObject().value("en").toString(), "Scan method / remote line");
    EXPECT_EQ(registers.last().toObject().value("address").toInt(), 0x4306);

    const Result csv = cli({"registers", "--csv"}, 0);
    ASSERT_EQ(csv.exitCode, 0);
    EXPECT_EQ(csv.out.count(QStringLiteral("\r\n")), registers.size() + 1);
}
