#include "PanelFixture.h"

namespace {

const serial::PortDescription kAdapter{"", "FT232R USB UART, FTDI, serial A10K3XYZ", "A10K3XYZ"};
const QString kQuestion = QStringLiteral("串口适配器已重新插入：ttySIM0 → ttySIM1\r\n是否在 ttySIM1 上重新连接光栅？");

// The simulated adapter comes back as ttySIM1 with the serial number it
// had as ttySIM0.
class AdapterFollowTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        systemPorts->descriptions = {{"ttySIM0", kAdapter}, {"ttySIM1", kAdapter}};
        restart();
    }
    void portsChange(const QStringList &ports)
    {
        setSystemPorts(ports);
        dlg->panel().onPortsMayHaveChanged();
    }
    QString chosenPort() { return dlg->session().lineChoice().portName(); }
};

// Away, the list goes back to its first port; back under another name,
// the adapter's port is chosen again and the log says so.
TEST_F(AdapterFollowTest, DisconnectedTheListChoosesTheAdapterAgain)
{
    restart(QStringList{"ttyS0", "ttySIM0"});
    dlg->userSelect(IDC_PORT_COMBO, 1);
    line->replug(QStringLiteral("ttySIM1"));
    portsChange({"ttyS0"});
    EXPECT_EQ(chosenPort(), QStringLiteral("ttyS0"));

    portsChange({"ttyS0", "ttySIM1"});
    EXPECT_EQ(portItems(), (QStringList{"ttyS0", "ttySIM1"}));
    EXPECT_EQ(panelCtl(IDC_PORT_COMBO).curSel(), 1);
    EXPECT_EQ(chosenPort(), QStringLiteral("ttySIM1"));
    EXPECT_TRUE(logged(QStringLiteral("串口适配器已重新插入：ttySIM0 → ttySIM1")));
    EXPECT_TRUE(ui.boxes.empty()) << "nothing to reconnect";
}

// Connected, the list holds still until the adapter is back; then the
// question, logged as every box, and yes connects on the new port.
TEST_F(AdapterFollowTest, ConnectedTheWindowAsksAndYesReconnects)
{
    ASSERT_TRUE(connect());
    line->replug(QStringLiteral("ttySIM1"));
    portsChange({});
    EXPECT_EQ(portItems(), QStringList{"ttySIM0"}) << "the list holds still while connected";

    ui.answers = {tk::IDOK};
    portsChange({"ttySIM1"});
    ASSERT_NE(findBox(kQuestion), nullptr);
    EXPECT_EQ(findBox(kQuestion)->icon, tk::Icon::Information);
    EXPECT_TRUE(logged(QStringLiteral("串口适配器已重新插入：ttySIM0 → ttySIM1，是否在 ttySIM1 上重新连接光栅？")));
    EXPECT_EQ(portItems(), QStringList{"ttySIM1"});
    EXPECT_EQ(panelCtl(IDC_CONNECT).text(), QStringLiteral("连接中……"));

    ASSERT_TRUE(tickUntil([&] { return st().connected == 1 && !st().busyConnect; }));
    EXPECT_EQ(panelCtl(IDC_CONNECT).text(), QStringLiteral("断开"));
    EXPECT_EQ(dlg->port().portName(), QStringLiteral("ttySIM1"));
}

TEST_F(AdapterFollowTest, ConnectedNoLeavesTheConnectionAlone)
{
    ASSERT_TRUE(connect());
    line->replug(QStringLiteral("ttySIM1"));
    line->clearWrittenFrames();
    ui.answers = {tk::IDCANCEL};
    portsChange({"ttySIM1"});
    ASSERT_NE(findBox(kQuestion), nullptr);
    tick(100);
    EXPECT_TRUE(line->writtenFrames().isEmpty());
    EXPECT_EQ(st().connected, 1);
    EXPECT_EQ(chosenPort(), QStringLiteral("ttySIM1")) << "the next operation goes to the adapter";
}

} // namespace
