#include "PanelFixture.h"

namespace {

// The probe: a read of one register at 0x3100.
bool isProbe(const QByteArray &frame, int address)
{
    // The eight bytes are address, function, start, count and CRC; the CRC is not compared. quint8
    // is needed because a plain char may be signed and 247 would then be negative. The length of 5
    // keeps the zero bytes in the literal, which would otherwise end after 0x31.
    return frame.size() == 8 && quint8(frame[0]) == address && frame.mid(1, 5) == QByteArray("\x03\x31\x00\x00\x01", 5);
}

class AutoAddressTest : public PanelFixture {
protected:
    // A curtain at another address and baud rate; the search starts at 9600.
    void startAt9600(int address = 12, int baudRate = 19200)
    {
        sim::CurtainSettings settings;
        settings.address = address;
        settings.baudRate = baudRate;
        restart(std::nullopt, {}, settings);
        dlg->userSelect(IDC_BAUD_COMBO, 0);
        dlg->userClick(IDC_AUTO_ADDRESS);
        ASSERT_EQ(st().busyAutoAddress, 1);
    }

    // Ticks until the search has moved on to the next baud rate; the number
    // of ticks taken.
    int ticksToBaudSwitch()
    {
        int ticks = 0;
        // The cap ends the loop if the switch does not come; the caller then gets 10000.
        while (st().waitBaudSwitch == 0 && ticks < 10000) {
            tick();
            ++ticks;
        }
        return ticks;
    }

    void expectPanelFree()
    {
        for (int id : {IDC_PORT_COMBO, IDC_BAUD_COMBO, IDC_ADDRESS_COMBO, IDC_PARITY_COMBO, IDC_CONNECT})
            EXPECT_TRUE(panelCtl(id).enabled()) << id;
        EXPECT_EQ(panelCtl(IDC_AUTO_ADDRESS).text(), QStringLiteral("自动寻找"));
        EXPECT_EQ(panelCtl(IDC_LINK_BITMAP).bitmap(), IDB_PORT_CLOSED);
        EXPECT_FALSE(line->isOpen());
    }
};

TEST_F(AutoAddressTest, FindsTheCurtainAfterEveryAddressAtTheWrongRate)
{
    startAt9600();
    EXPECT_TRUE(logged(QStringLiteral("开始自动寻找地址，当前波特率9600 ")));
    EXPECT_EQ(panelCtl(IDC_AUTO_ADDRESS).text(), QStringLiteral("停止寻找"));
    for (int id : {IDC_PORT_COMBO, IDC_BAUD_COMBO, IDC_ADDRESS_COMBO, IDC_PARITY_COMBO, IDC_CONNECT})
        EXPECT_FALSE(panelCtl(id).enabled()) << id;

    ASSERT_TRUE(tickUntil([&] { return !st().busyAutoAddress; }, 10000));

    // 247 probes at 9600, then 12 at 19200 up to the curtain's address. Frame 247 is address 1
    // again (247 - 246) and frame 258 is address 12.
    ASSERT_EQ(frames().size(), 247 + 12);
    for (int i = 0; i < frames().size(); ++i)
        EXPECT_TRUE(isProbe(frames()[i], i < 247 ? i + 1 : i - 246)) << i;
    EXPECT_TRUE(logged(QStringLiteral("重新打开串口成功")));
    EXPECT_TRUE(logged(QStringLiteral("新波特率为：19200")));
    ASSERT_GE(logLines.size(), 2);
    EXPECT_EQ(logLines[logLines.size() - 2], QStringLiteral("停止自动寻找"));
    EXPECT_EQ(logLines.last(), QStringLiteral("光栅地址：12   光栅波特率：19200"));
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).selectedText(), QStringLiteral("12 "));
    EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).selectedText(), QStringLiteral("19200"));
    expectPanelFree();
    EXPECT_TRUE(ui.boxes.empty());

    // What was found connects.
    EXPECT_TRUE(connect(12));
}

// At the fast pace a probe waits only for its request, the curtain's longest
// response delay, the first character of an answer and the gap (a few ticks
// instead of thirty), and an answer is asked for once more before the search
// reports it.
TEST_F(AutoAddressTest, AtTheFastPaceAProbeWaitsOnlyAsLongAsTheLineNeeds)
{
    sim::CurtainSettings settings;
    settings.address = 12;
    settings.baudRate = 19200;
    restart(std::nullopt, {}, settings);
    dlg->setFastLiveRefresh(true);
    dlg->userSelect(IDC_BAUD_COMBO, 0);
    dlg->userClick(IDC_AUTO_ADDRESS);
    int ticks = 0;
    while (st().busyAutoAddress && ticks < 10000) {
        tick();
        ++ticks;
    }
    const int standardTicks = 247 * 30 + 100 + 12 * 30;
    EXPECT_LT(ticks * 4, standardTicks) << ticks;

    ASSERT_EQ(frames().size(), 247 + 12 + 1);
    for (int i = 0; i < frames().size(); ++i)
        EXPECT_TRUE(isProbe(frames()[i], i < 247 ? i + 1 : std::min(i - 246, 12))) << i;
    EXPECT_EQ(logLines.last(), QStringLiteral("光栅地址：12   光栅波特率：19200"));
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).selectedText(), QStringLiteral("12 "));
    expectPanelFree();
}

// A curtain slower than the fast window answers while the next probe waits:
// its address is asked again, patiently, and found.
TEST_F(AutoAddressTest, AtTheFastPaceALateAnswerIsAskedAgainAndFound)
{
    sim::CurtainSettings settings;
    settings.address = 12;
    settings.baudRate = 19200;
    settings.responseDelayMs = 40;
    restart(std::nullopt, {}, settings);
    dlg->setFastLiveRefresh(true);
    dlg->userSelect(IDC_BAUD_COMBO, 1);
    dlg->userClick(IDC_AUTO_ADDRESS);
    ASSERT_TRUE(tickUntil([&] { return !st().busyAutoAddress; }, 3000));

    EXPECT_TRUE(logged(QStringLiteral("接收地址错误")));
    EXPECT_EQ(logLines.last(), QStringLiteral("光栅地址：12   光栅波特率：19200"));
    ASSERT_GE(frames().size(), 13);
    EXPECT_TRUE(isProbe(frames().last(), 12));
    EXPECT_TRUE(isProbe(frames()[12], 13)) << "the answer came while 13 was asked";
}

// Bytes that come back damaged say something is there: that address is
// asked again at once, the probe at either pace and the confirmation at the
// fast pace, and the search reports it once an answer is whole. Every
// second reply damaged: the confirmation's first answer is lost.
TEST_F(AutoAddressTest, ADamagedAnswerIsAskedForAgainAtTheSameAddress)
{
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "standard");
        sim::CurtainSettings settings;
        settings.address = 3;
        restart(std::nullopt, {}, settings);
        curtain().faults().corruptCrc.everyNth = fast ? 2 : 1;
        dlg->setFastLiveRefresh(fast);
        dlg->userSelect(IDC_BAUD_COMBO, 1);
        dlg->userClick(IDC_AUTO_ADDRESS);
        if (!fast) {
            // The first answer damaged, the second whole: a probe interval
            // at least between them, as between any two probes.
            ASSERT_TRUE(tickUntil([&] { return frames().size() == 3; }, 200));
            tick(29);
            EXPECT_EQ(st().CrcErrorCount, 1);
            EXPECT_EQ(frames().size(), 3);
            curtain().faults().corruptCrc.everyNth = 0;
        }
        ASSERT_TRUE(tickUntil([&] { return !st().busyAutoAddress; }, 1000));
        EXPECT_TRUE(logged(QStringLiteral("返回命令0x03-接收数据验证错误")));
        EXPECT_EQ(logLines.last(), QStringLiteral("光栅地址：3   光栅波特率：19200"));
        ASSERT_EQ(frames().size(), fast ? 5 : 4);
        for (int i = 0; i < frames().size(); ++i)
            EXPECT_TRUE(isProbe(frames()[i], std::min(i + 1, 3))) << i;
    }
}

// A curtain that always answers from another address (here 5, asked at 12)
// cannot hold the search: address 5 is asked once, patiently, 12 a few
// times more, and the search goes on, finding nobody where nobody answers.
TEST_F(AutoAddressTest, AnAnswerFromTheWrongAddressNeitherHoldsTheSearchNorIsReported)
{
    sim::CurtainSettings settings;
    settings.address = 12;
    restart(std::nullopt, {}, settings);
    curtain().faults().wrongAddress.everyNth = 1;
    curtain().faults().wrongAddressValue = 5;
    dlg->setFastLiveRefresh(true);
    dlg->userSelect(IDC_BAUD_COMBO, 1);
    dlg->userClick(IDC_AUTO_ADDRESS);
    ASSERT_TRUE(tickUntil([&] { return st().waitBaudSwitch > 0; }, 5000));

    EXPECT_EQ(st().busyAutoAddress, 1);
    EXPECT_FALSE(logLines.join(QLatin1Char('\n')).contains(QStringLiteral("光栅地址：")));
    const auto asked = [&](int address) {
        return std::count_if(frames().begin(), frames().end(),
                             [&](const QByteArray &f) { return isProbe(f, address); });
    };
    EXPECT_EQ(asked(5), 1 + 1 + AddressSearch::kAsksAgain); // its probe, then the patient asks
    EXPECT_EQ(asked(12), 2 + AddressSearch::kAsksAgain);    // before the chase, then afresh
    EXPECT_EQ(asked(13), 1);
}

// One probe every ProbeIntervalTicks; after address 247 the port closes, is
// opened again at the next rate 51 ticks later, and probing starts again
// once the countdown has run out.
TEST_F(AutoAddressTest, SwitchesRateAfterAddress247WithTheReopenInBetween)
{
    startAt9600(200, 9600); // nobody at 19200, nobody at 38400
    tick(30);
    ASSERT_EQ(frames().size(), 1);
    // SearchAddress holds the last address probed, so the next probe is 247. The jump saves time
    // and also passes over 200, where the curtain is, so that the rounds at 9600 find nothing
    // either.
    st().SearchAddress = 246;
    tick(30);
    ASSERT_TRUE(isProbe(frames().last(), 247));

    const struct {
        int baudIndex;
        const char *rate;
    } switches[] = {{1, "19200"}, {2, "38400"}, {0, "9600"}};
    for (const auto &s : switches) {
        SCOPED_TRACE(s.rate);
        EXPECT_EQ(ticksToBaudSwitch(), 30);
        EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).curSel(), s.baudIndex);
        EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).curSel(), -1);
        EXPECT_FALSE(line->isOpen());

        logLines.clear();
        tick(50);
        EXPECT_FALSE(line->isOpen());
        tick();
        EXPECT_TRUE(line->isOpen());
        EXPECT_EQ(logLines, (QStringList{"重新打开串口成功", QStringLiteral("新波特率为：%1").arg(s.rate)}));

        const qsizetype sent = frames().size();
        // The first probe comes on the 78th tick after the port reopens, not after the usual 30.
        tick(77);
        EXPECT_EQ(frames().size(), sent);
        tick();
        ASSERT_EQ(frames().size(), sent + 1);
        EXPECT_TRUE(isProbe(frames().last(), 1));
        // Leaves 247 as the last address probed, which is where the next pass of the loop has to
        // start.
        st().SearchAddress = 246;
        tick(30);
        ASSERT_TRUE(isProbe(frames().last(), 247));
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AutoAddressTest, StoppingFreesThePanelAndNeverLeavesAddressZero)
{
    startAt9600(200, 9600);
    // Probes go out at ticks 30, 60 and 90, so the search stops on address 3.
    tick(95);
    dlg->userClick(IDC_AUTO_ADDRESS);
    EXPECT_EQ(st().busyAutoAddress, 0);
    EXPECT_TRUE(logged(QStringLiteral("停止自动寻找")));
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).selectedText(), QStringLiteral("3 "));
    expectPanelFree();
    const qsizetype sent = frames().size();
    tick(100);
    EXPECT_EQ(frames().size(), sent);

    // Stopped between two rates, the address combo shows no address: it
    // goes back to 65.
    dlg->userClick(IDC_AUTO_ADDRESS);
    st().SearchAddress = 247;
    ticksToBaudSwitch();
    dlg->userClick(IDC_AUTO_ADDRESS);
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).selectedText(), QStringLiteral("65 "));
    EXPECT_EQ(dlg->engine().deviceAddress(), 65);
    expectPanelFree();
}

TEST_F(AutoAddressTest, ThePortLostDuringTheSwitchEndsTheSearch)
{
    startAt9600(200, 9600);
    st().SearchAddress = 247;
    ticksToBaudSwitch();
    // The line is made busy while the port is closed between rates, so that the reopening on the
    // 51st tick fails.
    line->setBusy(true);
    logLines.clear();
    tick(51);

    EXPECT_EQ(st().busyAutoAddress, 0);
    const tk::ScriptedUi::Box *box = findBox(QStringLiteral("没有发现此串口或被占用"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, QStringLiteral("串口打开失败"));
    EXPECT_TRUE(logged(QStringLiteral("没有发现此串口或被占用")));
    // A lost port ends the search with its own message and not with the line logged by a stop.
    EXPECT_FALSE(logged(QStringLiteral("停止自动寻找")));
    expectPanelFree();
}

TEST_F(AutoAddressTest, RefusedWhileConnectedOrWhenThePortWillNotOpen)
{
    ASSERT_TRUE(connect());
    dlg->userClick(IDC_AUTO_ADDRESS);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("请先断开连接"));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("操作错误"));
    EXPECT_TRUE(logged(QStringLiteral("请先断开连接")));
    EXPECT_EQ(st().busyAutoAddress, 0);

    dlg->userClick(IDC_CONNECT); // disconnect
    line->setBusy(true);
    dlg->userClick(IDC_AUTO_ADDRESS);
    EXPECT_NE(findBox(QStringLiteral("没有发现此串口或被占用")), nullptr);
    EXPECT_EQ(st().busyAutoAddress, 0);
    // No search has started in this test, so the button still reads 自动寻址 and not 自动寻找, which
    // expectPanelFree expects after one.
    EXPECT_EQ(panelCtl(IDC_AUTO_ADDRESS).text(), QStringLiteral("自动寻址"));
    EXPECT_TRUE(panelCtl(IDC_CONNECT).enabled());
}

TEST_F(AutoAddressTest, IrdaProbesEveryFiftyTicksAndKeepsItsCombosLocked)
{
    dlg->userClick(IDC_IRDA_CHECK);
    dlg->userClick(IDC_AUTO_ADDRESS);
    tick(49);
    EXPECT_TRUE(frames().isEmpty());
    tick();
    ASSERT_EQ(frames().size(), 1);
    tick(50);
    EXPECT_TRUE(isProbe(frames().last(), 2));

    dlg->userClick(IDC_AUTO_ADDRESS);
    // IrDA keeps baud rate and parity locked after the stop, so expectPanelFree, which wants them
    // enabled, can't be used here.
    EXPECT_FALSE(panelCtl(IDC_BAUD_COMBO).enabled());
    EXPECT_FALSE(panelCtl(IDC_PARITY_COMBO).enabled());
    EXPECT_TRUE(panelCtl(IDC_ADDRESS_COMBO).enabled());
}

} // namespace

// The port list holds still while the search works through it: an adapter
// plugged in meanwhile must not move the search to another port. It shows
// once the search is over.
TEST_F(AutoAddressTest, ThePortListHoldsStillDuringASearch)
{
    curtain().faults().silent = true;
    dlg->userClick(IDC_AUTO_ADDRESS);
    ASSERT_EQ(st().busyAutoAddress, 1);
    setSystemPorts({QStringLiteral("/dev/ttyUSB0"), line->portName()});
    tick(100);
    EXPECT_EQ(portItems(), QStringList{line->portName()});
    EXPECT_EQ(dlg->session().lineChoice().portName(), line->portName());
    EXPECT_TRUE(line->isOpen());

    dlg->userClick(IDC_AUTO_ADDRESS); // stop
    tick(1);
    EXPECT_EQ(portItems(), (QStringList{QStringLiteral("ttyUSB0"), line->portName()}));
}
