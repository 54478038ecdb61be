// Every operation of the program against each fault the line can have, at
// both paces: connect, read-all, sampling, a verified write, the download
// and the address search. Each either ends as on a clean line or says what
// the curtain really holds; nothing the curtain did not send is ever stored.

#include "support/SessionFixture.h"

#include "paramfile/LoadParameter.h"

#include <QBitArray>

#include <array>

#include <vector>

namespace {

struct LineFault {
    const char *name;
    std::function<void(sim::FaultPlan &)> apply;
    // The search gives each address one poll slot (or, at the fast pace,
    // the time the line needs) to answer: a curtain slower than that is not
    // found by it, on any line.
    bool searchable = true;
};

// Rates a real noisy line has: a read reply of 117 bytes still comes through
// whole most of the time, so every operation can succeed by asking again.
const LineFault kFaults[] = {
    {"clean", [](sim::FaultPlan &) {}},
    {"drops", [](sim::FaultPlan &f) { f.drop.probability = 0.1; }},
    {"crc_errors", [](sim::FaultPlan &f) { f.corruptCrc.probability = 0.1; }},
    {"other_address", [](sim::FaultPlan &f) { f.wrongAddress.probability = 0.1; }},
    {"bit_errors", [](sim::FaultPlan &f) { f.bitErrorRate = 0.001; }},
    {"noise_bursts", [](sim::FaultPlan &f) { f.noiseBurstEvery = 4; }},
    {"duplicates", [](sim::FaultPlan &f) { f.duplicateEvery = 3; }},
    {"late_replies",
     [](sim::FaultPlan &f) {
         f.lateReplyEvery = 5;
         f.lateReplyMs = 400;
     }},
    {"adapter_latency", [](sim::FaultPlan &f) { f.adapterLatencyMs = 16; }},
    {"echo", [](sim::FaultPlan &f) { f.echo = true; }},
    {"slow_curtain", [](sim::FaultPlan &f) { f.extraDelayMs = 300; }, false},
};

enum class Pace { Standard, Fast };

struct FaultCase {
    const LineFault *fault;
    Pace pace;
};

std::string caseName(const testing::TestParamInfo<FaultCase> &info)
{
    return std::string(info.param.fault->name) + (info.param.pace == Pace::Fast ? "_fast" : "_standard");
}

std::vector<FaultCase> allCases()
{
    std::vector<FaultCase> cases;
    for (const LineFault &fault : kFaults)
        for (const Pace pace : {Pace::Standard, Pace::Fast})
            cases.push_back({&fault, pace});
    return cases;
}

class FaultTableTest : public SessionFixture, public testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Calls the line asks for after a gap run at the start of the next
        // tick.
        engine().setScheduler([this](int, std::function<void()> call) { pending.push_back(std::move(call)); });
        // A still scene: what the curtain reports does not change between
        // its reply and the comparison.
        QBitArray blocked(curtain().settings().beamCount);
        for (int beam = 100; beam < 140; ++beam)
            blocked.setBit(beam);
        curtain().setBlockedBeams(blocked);
        if (GetParam().pace == Pace::Fast)
            setFastLiveRefresh(true);
    }

    void strike() { GetParam().fault->apply(curtain().faults()); }

    void tickWithGaps()
    {
        for (auto calls = std::exchange(pending, {}); auto &call : calls)
            call();
        tick();
    }
    bool runUntil(const std::function<bool()> &done, int limit = 6000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            tickWithGaps();
        return done();
    }

    bool connectThroughFault()
    {
        lineChoice().chooseAddressIndex(64);
        if (session->startConnect() != CurtainSession::ConnectStart::Started)
            return false;
        return runUntil([this] { return !st().busyConnect; }) && st().connected == 1;
    }

    // Every register the program holds of Block3000 is the curtain's.
    void expectImagesAreTheCurtains()
    {
        for (int slot = 0; slot < 56; ++slot)
            EXPECT_EQ(st().Block3000.DeviceImage[slot], curtain().reg(0x3000 + slot)) << "register 30" << slot;
    }

    std::vector<std::function<void()>> pending;
};

TEST_P(FaultTableTest, ConnectReadsTheCurtainsValues)
{
    strike();
    ASSERT_TRUE(connectThroughFault()) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(ui.texts(), QStringList());
    expectImagesAreTheCurtains();
}

TEST_P(FaultTableTest, ReadAllCompletes)
{
    ASSERT_TRUE(connectThroughFault());
    strike();
    curtain().setRegister(0x3003, quint16(curtain().reg(0x3003) ^ 1)); // something new to read
    engine().onReadAll();
    ASSERT_TRUE(runUntil([this] { return !st().busyReadAll; }));
    EXPECT_TRUE(logged("读取所有参数成功"));
    EXPECT_EQ(ui.texts(), QStringList());
    expectImagesAreTheCurtains();
}

TEST_P(FaultTableTest, SamplingRunsOnAndShowsTheCurtainsBeams)
{
    ASSERT_TRUE(connectThroughFault());
    strike();
    pages().page1().userClick(1007);
    ASSERT_TRUE(runUntil([this] { return st().busyLivePoll == 1; }));
    for (int i = 0; i < 600; ++i) // about five seconds
        tickWithGaps();
    EXPECT_EQ(st().busyLivePoll, 1);
    EXPECT_EQ(ui.texts(), QStringList());
    for (int slot = 0; slot < 44; ++slot)
        EXPECT_EQ(st().Block4000.DeviceImage[slot], curtain().reg(0x4000 + slot)) << "register 40" << slot;
}

TEST_P(FaultTableTest, TheSearchFindsTheCurtain)
{
    if (!GetParam().fault->searchable)
        GTEST_SKIP() << "no search waits this long for an answer";
    strike();
    lineChoice().chooseAddressIndex(40); // address 41; the curtain is at 65
    session->search().onButton();
    ASSERT_TRUE(runUntil([this] { return !st().busyAutoAddress; }, 20000));
    EXPECT_EQ(lineChoice().addressIndex(), 64);
}

// The system page writes what it shows over values the curtain has since
// changed: whatever the line does, a success is said only when the curtain
// holds what was sent.
TEST_P(FaultTableTest, AVerifiedWriteSaysWhatTheCurtainHolds)
{
    ASSERT_TRUE(connectThroughFault());
    showPage(1);
    const quint16 shown = curtain().reg(0x3003);
    curtain().setRegister(0x3003, quint16(shown ^ 1));
    strike();
    pages().page(1).userClick(1573);
    ASSERT_TRUE(runUntil([this] { return !st().busySystemWrite; }));
    const bool took = curtain().reg(0x3003) == shown;
    EXPECT_TRUE(took);
    EXPECT_EQ(ui.texts(),
              took ? QStringList{"设置成功"} : QStringList{"设置失败\r\n请重新设置\r\n光栅仍保持写入前的参数"});
}

// The download of a saved file over values the curtain has since changed.
TEST_P(FaultTableTest, TheDownloadSaysWhatTheCurtainHolds)
{
    ASSERT_TRUE(connectThroughFault());
    session->parameterFile().onSave();
    std::array<quint16, 56> saved{};
    for (int slot = 0; slot < 56; ++slot) {
        saved[slot] = curtain().reg(0x3000 + slot);
        if (slot >= 26) // the mask, all of it
            curtain().setRegister(0x3000 + slot, quint16(saved[slot] ^ 0x0101));
    }
    ui.clear();
    ui.modalResults = {LoadParameter::kImportAndDownload};
    strike();
    session->parameterFile().onImport();
    ASSERT_TRUE(runUntil([this] { return !st().busyWriteAll; }));
    bool took = true;
    for (int slot = 0; slot < 56; ++slot)
        took = took && curtain().reg(0x3000 + slot) == saved[slot];
    EXPECT_TRUE(took);
    EXPECT_EQ(ui.texts(), took ? QStringList{"写入参数成功"}
                               : QStringList{"写入参数失败\r\n请重新导入参数并写入\r\n光栅仍保持写入前的参数"});
}

INSTANTIATE_TEST_SUITE_P(Table, FaultTableTest, testing::ValuesIn(allCases()), caseName);

} // namespace
