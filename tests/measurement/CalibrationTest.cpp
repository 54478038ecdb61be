// Alignment calibration against the simulated curtain: the confirmation,
// the device check, entering, the live view, the mask applied meanwhile,
// leaving, the result, and every way out.

#include "MeasurementFixture.h"

#include "pages/measurement/CalibrationSettings.h"

#include <QFile>

using namespace meas;

namespace {

class CalibrationTest : public MeasurementFixture {
protected:
    void SetUp() override
    {
        MeasurementFixture::SetUp();
        ASSERT_TRUE(connect());
        ui.clear();
    }
    // Confirms the calibration and waits until the curtain is in it.
    void enterCalibration()
    {
        page().userClick(IDC_CALIBRATION);
        ASSERT_TRUE(tickUntil([&] { return st().stageCalibration == CalibrationStage::Calibrating; }, 600));
    }
    // Switches the live view off, presses "退出校准" and waits for the end.
    void leaveCalibration()
    {
        if (st().busyLivePoll)
            page().userClick(IDC_SAMPLING);
        page().userClick(IDC_CALIBRATION);
        ASSERT_TRUE(tickUntil([&] { return st().busyCalibration == 0; }, 800));
    }
    // The calibration commands written since `from`.
    QList<QByteArray> commandsSince(int from)
    {
        QList<QByteArray> commands;
        for (qsizetype k = from; k < frames().size(); ++k)
            if (quint8(frames()[k][1]) == 0x10)
                commands.append(frames()[k]);
        return commands;
    }
    void expectEnded()
    {
        EXPECT_EQ(text(IDC_CALIBRATION), QStringLiteral("对齐校准"));
        EXPECT_TRUE(allEnabled(kSix));
        EXPECT_EQ(st().reqCalibration, 0);
        EXPECT_EQ(st().inCalibrationMode, 0);
        EXPECT_EQ(st().busyCalibration, 0);
        EXPECT_FALSE(portOpen());
    }
    static constexpr const char *kConfirm = "校准模式需要一定的时间，并且需要重新对齐光栅！\r\n你想继续吗？";
    static constexpr std::initializer_list<int> kSix = {1007, 1019, 1020, 1021, 1022, 1023};
};

TEST_F(CalibrationTest, CalibratesEndToEnd)
{
    const int from = int(frames().size());
    enterCalibration();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QString::fromUtf8(kConfirm));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("进入校准模式"));
    EXPECT_EQ(ui.boxes[0].buttons, tk::Buttons::OkCancel);

    EXPECT_TRUE(curtain().inCalibration());
    const QList<QByteArray> enter = commandsSince(from);
    ASSERT_EQ(enter.size(), 1);
    EXPECT_EQ(enter[0].size(), 17);
    EXPECT_EQ(enter[0].left(15), QByteArray::fromHex("41 10 32 00 00 04 08 55 AA AA 55 00 01 00 01"));
    EXPECT_EQ(text(IDC_CALIBRATION), QStringLiteral("退出校准"));
    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("【停止采样】"));
    EXPECT_TRUE(enabled(IDC_SAMPLING));
    EXPECT_TRUE(noneEnabled({1019, 1020, 1021, 1022, 1023}));

    tick(31 * 3); // live: the page shows the calibration state and the beams
    EXPECT_EQ(text(IDC_SCAN_MODE), QStringLiteral("校准"));
    EXPECT_EQ(st().Block3000.dev(0x3000) & 0xFF00, curtain().reg(0x3000) & 0xFF00);

    page().userClick(IDC_SAMPLING); // live view off
    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("【开始采样】"));
    EXPECT_EQ(st().busyLivePoll, 0);
    EXPECT_EQ(st().busyLink, 0);
    EXPECT_TRUE(allEnabled({1019, 1020, 1021, 1022, 1023}));

    leaveCalibration();
    const QList<QByteArray> commands = commandsSince(from);
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[1].mid(7, 8), QByteArray::fromHex("55 AA AA 55 00 01 00 03"));
    EXPECT_FALSE(curtain().inCalibration());
    EXPECT_EQ(ui.texts(), (QStringList{kConfirm, "校准成功"}));
    EXPECT_EQ(ui.boxes[1].icon, tk::Icon::Information);
    const QStringList steps{"开始对光栅进行校准",
                            "读取光栅设置信息和状态信息",
                            "光栅正常，开始写校准命令",
                            "写32XX【校准寄存器】地址寄存器",
                            "再读回校准命令",
                            "已经入校准状态",
                            "自动实时读取对光状况",
                            "写停止校准命令",
                            "停止校准命令发送成功",
                            "读回光栅状态信息和设置信息",
                            "校准成功"};
    for (const QString &line : steps)
        EXPECT_TRUE(logged(line)) << line.toStdString();
    expectEnded();
    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("开始采样"));
    EXPECT_EQ(text(IDC_SCAN_MODE), QStringLiteral("直扫")); // the real mode again
}

TEST_F(CalibrationTest, CancelOpensNoPort)
{
    // The answer must be queued before the click that raises the box. With nothing queued the
    // confirmation is accepted, which enterCalibration relies on.
    ui.answers.push_back(tk::IDCANCEL);
    const int from = int(frames().size());
    page().userClick(IDC_CALIBRATION);
    // Time passes so that a procedure started in spite of the cancel would show up as new frames
    // or an open port.
    tick(31 * 4);
    EXPECT_EQ(frames().size(), from);
    EXPECT_FALSE(portOpen());
    EXPECT_EQ(st().reqCalibration, 0);
    EXPECT_EQ(st().busyCalibration, 0);
    EXPECT_EQ(text(IDC_CALIBRATION), QStringLiteral("对齐校准"));
}

TEST_F(CalibrationTest, RefusedWhileDisconnected)
{
    st().connected = 0;
    page().userClick(IDC_CALIBRATION);
    // The connection is checked before the question is asked, so the confirmation must not appear
    // in the list.
    EXPECT_EQ(ui.texts(), QStringList{"请先连接光栅"});
    EXPECT_EQ(st().reqCalibration, 0);
}

TEST_F(CalibrationTest, DeviceErrorCodesDecideWhetherToProceed)
{
    const std::pair<int, bool> cases[] = {{8, false}, {1, false}, {11, false}, {6, true}, {10, true}, {0, true}};
    for (const auto &[code, proceeds] : cases) {
        SCOPED_TRACE(code);
        curtain().setErrorCode(code);
        ui.clear();
        const int from = int(frames().size());
        page().userClick(IDC_CALIBRATION);
        ASSERT_TRUE(tickUntil(
            [&] { return st().stageCalibration == CalibrationStage::Calibrating || st().busyCalibration == 0; }));
        if (proceeds) {
            ASSERT_NO_FATAL_FAILURE(leaveCalibration());
            EXPECT_EQ(ui.texts().last(), QStringLiteral("校准成功"));
            continue;
        }
        EXPECT_TRUE(commandsSince(from).isEmpty());
        EXPECT_EQ(ui.texts(), (QStringList{kConfirm, "光栅有故障，请先排除故障"}));
        EXPECT_EQ(ui.boxes[1].icon, tk::Icon::Error);
        EXPECT_EQ(ui.boxes[1].caption, QStringLiteral("对齐校准"));
        EXPECT_TRUE(logged(QStringLiteral("光栅有错误【%1】，退出校准").arg(code)));
        expectEnded();
    }
}

TEST_F(CalibrationTest, ACurtainThatStaysOutOfCalibrationEndsTheProcedure)
{
    curtain().settings().calibrationEnters = false;
    page().userClick(IDC_CALIBRATION);
    ASSERT_TRUE(tickUntil([&] { return st().busyCalibration == 0; }, 600));
    // The command word did arrive and reads back as 1. What ends the procedure is the state the
    // curtain reports, not a lost write.
    EXPECT_EQ(st().Block3200.dev(0x3203), 1);
    EXPECT_EQ(ui.texts(), (QStringList{kConfirm, "未进入校准状态，请重新校准"}));
    EXPECT_EQ(ui.boxes[1].icon, tk::Icon::Warning);
    EXPECT_TRUE(logged("未进入校准状态，请重新进入校准状态"));
    expectEnded();

    // After a failure the next click asks again.
    page().userClick(IDC_CALIBRATION);
    EXPECT_EQ(ui.texts().last(), QString::fromUtf8(kConfirm));
    EXPECT_EQ(st().busyCalibration, 1);
}

TEST_F(CalibrationTest, OnlyTheLowByteOfTheResultCounts)
{
    // The high byte carries the discrete outputs, which follow the beams: with
    // the beams fixed, a flip of the read-back sets it to what each case needs.
    blockOnCurtain({});
    struct Case {
        bool succeeds;
        int result;
        const char *shown;
    };
    // The first case has a nonzero high byte, so comparing the whole register with 1 would turn
    // this success into a failure.
    const Case cases[] = {{true, 0x0101, "校准成功"}, {false, 0x0002, "校准失败\r\n请重新校准"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        curtain().settings().calibrationSucceeds = c.succeeds;
        ui.clear();
        ASSERT_NO_FATAL_FAILURE(enterCalibration());
        // Read once calibration is running; with the beams fixed, the outputs stay the same until
        // the result is read.
        const int outputs = curtain().reg(0x4006) >> 8;
        curtain().faults().flipRegister = 0x4006;
        // XOR gives the bits to flip. With outputs 0x03 and a wanted high byte of 0x01 the mask is
        // 0x0200, which turns 0x03 into 0x01 and leaves the low byte alone.
        curtain().faults().flipMask = quint16((outputs ^ (c.result >> 8)) << 8);
        ASSERT_NO_FATAL_FAILURE(leaveCalibration());
        // Confirms that the intended value reached the page; without it the checks below would
        // prove nothing about the high byte.
        ASSERT_EQ(st().Block4000.dev(0x4006), c.result);
        EXPECT_EQ(ui.texts().last(), QString::fromUtf8(c.shown));
        EXPECT_EQ(ui.boxes.back().icon, c.succeeds ? tk::Icon::Information : tk::Icon::Error);
        EXPECT_TRUE(logged(c.succeeds ? QStringLiteral("校准成功") : QStringLiteral("校准失败")));
        expectEnded();
    }
}

TEST_F(CalibrationTest, ApplyingTheMaskDuringCalibrationKeepsThePortOpen)
{
    enterCalibration();
    page().userClick(IDC_SAMPLING); // live view off
    doubleClickBeam(3);
    ui.clear();
    page().userClick(IDC_APPLY_MASK);
    bool stayedOpen = true;
    ASSERT_TRUE(tickUntil([&] {
        stayedOpen = stayedOpen && portOpen();
        return st().busyMaskApply == 0;
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(portOpen());
    EXPECT_FALSE(logged("开始写屏蔽信息"));
    EXPECT_EQ(ui.texts(), QStringList{"设置成功"});
    EXPECT_TRUE(curtain().maskedBeams().testBit(3));
    EXPECT_EQ(st().stageCalibration, CalibrationStage::Calibrating);
    EXPECT_EQ(st().busyCalibration, 1);

    leaveCalibration();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("校准成功"));
    expectEnded();
}

// Switching the live view off just after it sent a Block4000 read leaves no
// follow-up read to go out together with the next command.
TEST_F(CalibrationTest, CommandsRightAfterALiveReadAreAcknowledged)
{
    enterCalibration();
    auto stopLiveViewAfterABlock4000Read = [&] {
        const int from = int(frames().size());
        // Stops at the moment the first 0x4000 read is on the line and its reply has not been
        // taken in. The fresh `from` makes the count start at zero on each call.
        ASSERT_TRUE(tickUntil([&] { return framesSince(from, 0x04, 0x4000) == 1 && !st().gotBlock4000; }));
        page().userClick(IDC_SAMPLING);
    };
    ASSERT_NO_FATAL_FAILURE(stopLiveViewAfterABlock4000Read());
    page().userClick(IDC_APPLY_MASK);
    ASSERT_TRUE(tickUntil([&] { return st().busyMaskApply == 0; }, 800));
    EXPECT_EQ(ui.texts().last(), QStringLiteral("设置成功"));

    page().userClick(IDC_SAMPLING); // live view on again
    ASSERT_NO_FATAL_FAILURE(stopLiveViewAfterABlock4000Read());
    page().userClick(IDC_CALIBRATION);
    ASSERT_TRUE(tickUntil([&] { return st().busyCalibration == 0; }, 800));
    EXPECT_EQ(ui.texts().last(), QStringLiteral("校准成功"));
}

TEST_F(CalibrationTest, TheStopCommandWaitsAfterTheLiveViewEnds)
{
    enterCalibration();
    const int from = int(frames().size());
    // Clearing the flag directly gets past the button, so the procedure itself has to end the live
    // view before it sends the stop command.
    st().inCalibrationMode = 0; // leaving with the live view still on
    ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 0; }));
    EXPECT_TRUE(logged("停止自动读取光栅对光状态信息"));
    // Nothing may be sent within 90 ticks, yet the command must appear within the next 60, which
    // puts the pause between 90 and 150.
    tick(90);
    EXPECT_TRUE(commandsSince(from).isEmpty());
    ASSERT_TRUE(tickUntil([&] { return !commandsSince(from).isEmpty(); }, 60));
    ASSERT_TRUE(tickUntil([&] { return st().busyCalibration == 0; }));
    EXPECT_EQ(ui.texts().last(), QStringLiteral("校准成功"));
}

TEST_F(CalibrationTest, TimeOutEndsTheProcedureAndTheNextClickAsksAgain)
{
    enterCalibration();
    // The curtain falls silent with the live view still running, so the time-out has to end the
    // polling as well as the calibration.
    curtain().faults().silent = true;
    ASSERT_TRUE(tickUntil([&] { return st().busyCalibration == 0; }, 700));
    EXPECT_TRUE(logged("对齐校准超时"));
    EXPECT_EQ(ui.texts().last(), QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("开始采样"));
    EXPECT_EQ(st().busyLivePoll, 0);
    expectEnded();

    curtain().faults().silent = false;
    ui.clear();
    page().userClick(IDC_CALIBRATION);
    // A confirmation box shows that the click was taken as a new start and not as leaving the
    // calibration that timed out.
    EXPECT_EQ(ui.texts(), QStringList{kConfirm});
}

TEST_F(CalibrationTest, TheCommandCodeComesFromTheSettingsFile)
{
    QFile file(dlg->settingDir() + QStringLiteral("/Calibration.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Spaces around the equals sign, a missing 0x prefix and lower-case digits are all accepted.
    // The file is written after connecting, so it has to be read when calibration starts.
    file.write("[Calibration]\r\nWord0 = 1234\r\nWord1=0xabcd\r\n");
    file.close();
    // The curtain gets the same two words, so that it recognises the command the page is about to
    // send.
    curtain().settings().calibrationCode = {0x1234, 0xABCD};

    const int from = int(frames().size());
    ASSERT_NO_FATAL_FAILURE(enterCalibration());
    EXPECT_EQ(commandsSince(from).first().mid(7, 4), QByteArray::fromHex("12 34 AB CD"));
}

TEST(CalibrationSettingsTest, AGarbledOrMissingSettingGivesTheDefault)
{
    QTemporaryDir dir;
    const CalibrationCode fallback;
    EXPECT_EQ(CalibrationSettings::load(dir.path()).word0, fallback.word0);

    const std::pair<const char *, std::optional<std::uint16_t>> words[] = {
        {"55AA", 0x55AA},      {"0x00ff", 0x00FF}, {" 1 ", 0x0001},      {"12345", std::nullopt},
        {"x12", std::nullopt}, {"", std::nullopt}, {"-1", std::nullopt}, {"0x", std::nullopt},
    };
    for (const auto &[text, word] : words)
        EXPECT_EQ(CalibrationSettings::parseWord(QString::fromUtf8(text)), word) << text;

    QFile file(dir.path() + QStringLiteral("/Calibration.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Calibration]\r\nWord0=1234\r\nWord1=zz\r\n");
    file.close();
    const CalibrationCode code = CalibrationSettings::load(dir.path());
    EXPECT_EQ(code.word0, fallback.word0);
    EXPECT_EQ(code.word1, fallback.word1);
}

} // namespace
