// The line's faults, as the simulated line carries them, against whole
// operations at both paces: connecting, reading everything, a verified page
// write and the download of all parameters. Echo, duplicated and late
// replies, noise and an adapter's latency timer each leave every operation
// as it is on a clean line: the right values in the images, the write
// verified, no time-out.

#include "support/SessionFixture.h"

#include "paramfile/LoadParameter.h"

namespace {

constexpr const char *kEchoLog = "接收数据为本机发送数据的回显（RS-485本地回显），已丢弃";

struct LineFault {
    const char *name;
    void (*configure)(sim::FaultPlan &plan);
};

const LineFault kFaults[] = {
    {"echo", [](sim::FaultPlan &p) { p.echo = true; }},
    {"echo_through_a_usb_adapter",
     [](sim::FaultPlan &p) {
         p.echo = true;
         p.adapterLatencyMs = 16;
     }},
    {"every_second_reply_twice", [](sim::FaultPlan &p) { p.duplicateEvery = 2; }},
    {"every_third_reply_after_its_window",
     [](sim::FaultPlan &p) {
         p.lateReplyEvery = 3;
         p.lateReplyMs = 400;
     }},
    {"every_fifth_reply_after_the_acknowledgements_window",
     [](sim::FaultPlan &p) {
         p.lateReplyEvery = 5;
         p.lateReplyMs = 1200;
     }},
    {"noise_after_every_second_reply", [](sim::FaultPlan &p) { p.noiseBurstEvery = 2; }},
};

struct Case {
    LineFault fault;
    bool fast;
};

class LineFaultsTest : public SessionFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        setFastLiveRefresh(GetParam().fast);
        GetParam().fault.configure(curtain().faults());
    }

    // The blocks that hold still equal what the curtain holds.
    void expectImagesMatchTheCurtain()
    {
        QList<quint16> values;
        ASSERT_EQ(curtain().read(sim::RegisterKind::Holding, 0x3000, Block3000Type::count, &values), 0);
        for (int i = 0; i < Block3000Type::count; ++i)
            EXPECT_EQ(st().Block3000.DeviceImage[i], values[i]) << std::hex << 0x3000 + i;
        ASSERT_EQ(curtain().read(sim::RegisterKind::Input, 0x4300, Block4300Type::count, &values), 0);
        for (int i = 0; i < Block4300Type::count; ++i)
            EXPECT_EQ(st().Block4300.DeviceImage[i], values[i]) << std::hex << 0x4300 + i;
    }
};

} // namespace

TEST_P(LineFaultsTest, EveryOperationEndsAsOnACleanLine)
{
    ASSERT_TRUE(connect()) << boxTexts().join('|').toStdString();
    engine().onReadAll();
    ASSERT_TRUE(tickUntil([this] { return !st().busyReadAll; }));
    expectImagesMatchTheCurtain();

    const std::int32_t scanMethod = (curtain().reg(0x3000) & 0xFF) == 2 ? 1 : 2;
    showPage(1);
    pages().page2().userSelect(pages::_2SystemConfig::Id::IDC_SCAN_METHOD, scanMethod);
    pages().page2().userClick(pages::_2SystemConfig::Id::IDC_WRITE);
    ASSERT_TRUE(tickUntil([this] { return !st().busySystemWrite; }));
    EXPECT_EQ(curtain().reg(0x3000) & 0xFF, scanMethod);

    session->parameterFile().onSave();
    ui.modalResults = {LoadParameter::kImportAndDownload};
    session->parameterFile().onImport();
    ASSERT_TRUE(tickUntil([this] { return !st().busyWriteAll; }, 3000));

    EXPECT_EQ(boxTexts(), (QStringList{"设置成功", "请注意保存的是当前光栅的运行参数", "写入参数成功"}));
    expectImagesMatchTheCurtain();
    EXPECT_EQ(logLines.count(QString::fromUtf8(kEchoLog)), curtain().faults().echo ? 1 : 0)
        << "an echo is logged once a connection";
}

INSTANTIATE_TEST_SUITE_P(Faults, LineFaultsTest, testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (const LineFault &fault : kFaults)
                                 for (bool fast : {false, true})
                                     cases.push_back({fault, fast});
                             return cases;
                         }()),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.fault.name) + (info.param.fast ? "_fast" : "_standard");
                         });

namespace {

class DamagedEchoTest : public SessionFixture {};

} // namespace

// Bit errors on an echoing line: a damaged echo is garbage, judged and
// dropped, and the request it belonged to (which the curtain heard damaged
// too) is asked again. The line never wedges; reading goes on.
TEST_F(DamagedEchoTest, ADamagedEchoFailsAsGarbageAndTheLineGoesOn)
{
    setFastLiveRefresh(true);
    curtain().faults().echo = true;
    curtain().faults().bitErrorRate = 0.004;
    ASSERT_TRUE(connect()) << boxTexts().join('|').toStdString();
    for (int i = 0; i < 3; ++i) {
        engine().onReadAll();
        ASSERT_TRUE(tickUntil([this] { return !st().busyReadAll; }));
    }
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_GT(st().CrcErrorCount + st().AddressErrorCount, 0) << "the line did damage frames";
}
