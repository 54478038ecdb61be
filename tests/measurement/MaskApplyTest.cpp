// Applying the mask against the simulated curtain: the 30-register write,
// the read-back and its comparison, and the ways it ends early.

#include "MeasurementFixture.h"

using namespace meas;

namespace {

// Applies the edited beam mask to a simulated curtain and checks the frame sent, the read-back
// comparison and the message shown. apply() presses the button, waits for the end and hands back
// the write frame, so a test can set edits or faults first and inspect the bytes afterwards. The
// mask lives in two images: edits go to one, the curtain's reports to the other, and a finished
// run brings them together. expectPageRestored checks the idle page after success and failure
// alike.
class MaskApplyTest : public MeasurementFixture {
protected:
    void SetUp() override
    {
        MeasurementFixture::SetUp();
        ASSERT_TRUE(connect());
        // Draws the beams learned while connecting; doubleClickBeam has no effect on a cell that
        // shows no beam.
        page().RefreshPage();
        ui.clear();
    }
    // Presses "应用屏蔽" and waits for the procedure to end; returns the
    // mask write it sent (empty when none).
    QByteArray apply()
    {
        const int from = int(frames().size());
        page().userClick(IDC_APPLY_MASK);
        // Checked before any tick, so the caption and the disabled buttons must be set within the
        // click itself.
        EXPECT_EQ(text(IDC_APPLY_MASK), QStringLiteral("下载中……"));
        EXPECT_TRUE(noneEnabled(kSix));
        // EXPECT is used because googletest's ASSERT macros need a function returning void.
        EXPECT_TRUE(tickUntil([&] { return st().busyMaskApply == 0; }, 800));
        for (qsizetype k = from; k < frames().size(); ++k)
            if (quint8(frames()[k][1]) == 0x10)
                return frames()[k];
        return {};
    }
    void expectPageRestored()
    {
        EXPECT_EQ(text(IDC_APPLY_MASK), QStringLiteral("应用屏蔽"));
        EXPECT_TRUE(allEnabled(kSix));
        EXPECT_EQ(st().reqMaskApply, 0);
        EXPECT_FALSE(portOpen());
    }
    static constexpr std::initializer_list<int> kSix = {1007, 1019, 1020, 1021, 1022, 1023};
};

TEST_F(MaskApplyTest, AnUnchangedMaskIsStillWrittenWholeAndReportsSuccess)
{
    const QByteArray write = apply();
    ASSERT_EQ(write.size(), 69);
    // The write starts at 0x301A and covers 0x1E = 30 registers, or 0x3C = 60 bytes. With 7 bytes
    // of header and 2 of checksum the frame has 69.
    EXPECT_EQ(write.left(7), QByteArray::fromHex("41 10 30 1A 00 1E 3C"));
    EXPECT_EQ(write.mid(7, 60), QByteArray(60, '\0'));

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("设置成功"));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("屏蔽设置"));
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Information);
    const QStringList steps{"开始写屏蔽信息", "写301A-3037【屏蔽寄存器】地址寄存器", "再读回屏蔽值进行比较",
                            "屏蔽设置成功"};
    for (const QString &line : steps)
        EXPECT_TRUE(logged(line)) << line.toStdString();
    expectPageRestored();
}

TEST_F(MaskApplyTest, MaskingBeamOneWritesTheEditImage)
{
    // Set behind the grid's back, to show that a later double click keeps edits in other
    // registers.
    st().Block3000.edit(0x3037) = 0x8000; // an edit already pending further on
    doubleClickBeam(0);
    const QByteArray write = apply();
    ASSERT_EQ(write.size(), 69);
    EXPECT_EQ(write.mid(7, 2), QByteArray::fromHex("00 01"));
    EXPECT_EQ(write.mid(9, 56), QByteArray(56, '\0'));
    // Register 0x3037 is number 29 counted from 0x301A, so its two bytes start at 7 + 2 * 29 = 65.
    EXPECT_EQ(write.mid(65, 2), QByteArray::fromHex("80 00"));

    EXPECT_TRUE(curtain().maskedBeams().testBit(0));
    // The device image takes its value from the read-back, so this also shows that the second half
    // of the procedure ran.
    EXPECT_EQ(st().Block3000.dev(0x301A), 1);
    EXPECT_EQ(ui.texts(), QStringList{"设置成功"});
    // The procedure leaves the grid as the edit drew it.
    EXPECT_EQ(bitmap(0), res::BeamBitmapMasked);
}

// The grid shows the mask as edited; the counts are the page's refresh's:
// they follow the curtain's mask at the next refresh, and a beam both
// blocked and masked counts in both.
TEST_F(MaskApplyTest, TheCountsShowTheAppliedMaskAtTheNextRefresh)
{
    blockOnCurtain({5, 6});
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 1; }));
    tick(31 * 4);
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busySampling == 0; }));
    ASSERT_EQ(text(IDC_BLOCKED_COUNT), QStringLiteral("2"));
    ui.clear();
    page().userClick(IDC_AUTO_MASK);
    apply();
    ASSERT_EQ(ui.texts(), QStringList{"设置成功"});
    EXPECT_EQ(bitmap(5), res::BeamBitmapMasked);
    EXPECT_EQ(text(IDC_MASKED_COUNT), QStringLiteral("0"));
    EXPECT_EQ(text(IDC_BLOCKED_COUNT), QStringLiteral("2"));

    dlg->userTab(IDC_TABS, 1);
    dlg->userTab(IDC_TABS, 0);
    EXPECT_EQ(text(IDC_MASKED_COUNT), QStringLiteral("2"));
    EXPECT_EQ(text(IDC_BLOCKED_COUNT), QStringLiteral("2"));
    EXPECT_EQ(text(IDC_CLEAR_COUNT), QString::number(curtain().beamCount() - 4));
}

TEST_F(MaskApplyTest, AReadBackDifferingInOneBitFails)
{
    curtain().faults().alterRegister = 0x3022;
    // 130 / 16 is 8 with remainder 2, hence register 0x301A + 8 and value 0x0004.
    doubleClickBeam(130); // bit 2 of 0x3022
    apply();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("设置失败\r\n请重新设置"));
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Error);
    EXPECT_TRUE(logged("屏蔽设置失败"));
    // The edits are gone: both images hold what the curtain reported.
    EXPECT_EQ(st().Block3000.edit(0x3022), st().Block3000.dev(0x3022));
    // 0x0004 was written and the fault changes bit 0 of the answer, giving 0x0005.
    EXPECT_EQ(st().Block3000.dev(0x3022), 0x0005);
    expectPageRestored();
}

TEST_F(MaskApplyTest, ASilentCurtainEndsInBothTimeOutBoxes)
{
    curtain().faults().silent = true;
    const QByteArray write = apply();
    EXPECT_EQ(write.size(), 69);
    // The mask's own time-out comes first, followed by the general communication one.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("屏蔽设置超时\r\n请重新设置屏蔽值"));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("屏蔽设置"));
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Warning);
    EXPECT_EQ(ui.boxes[1].text, QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_TRUE(logged("写屏蔽超时"));
    expectPageRestored();

    // The next press starts afresh.
    curtain().faults().silent = false;
    ui.clear();
    apply();
    EXPECT_EQ(ui.texts(), QStringList{"设置成功"});
}

TEST_F(MaskApplyTest, RefusedWithoutAConnectionOrAPort)
{
    st().connected = 0;
    // apply() does not fit here, since it expects the busy caption and this refusal leaves the
    // button as it was.
    page().userClick(IDC_APPLY_MASK);
    EXPECT_EQ(ui.texts(), QStringList{"请先连接光栅"});
    EXPECT_EQ(st().reqMaskApply, 0);
    EXPECT_EQ(text(IDC_APPLY_MASK), QStringLiteral("应用屏蔽"));

    st().connected = 1;
    ui.clear();
    // The page counts as connected but the port cannot be opened, so the procedure starts and ends
    // without sending a frame.
    line->setBusy(true);
    EXPECT_TRUE(apply().isEmpty());
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("没有发现此串口或被占用")));
    EXPECT_EQ(st().busyMaskApply, 0);
    expectPageRestored();
}

} // namespace
