#include "LoneSession.h"

namespace {

int probeAddress(const QByteArray &frame)
{
    const bool probe = frame.size() == 8 && frame.mid(1, 5) == QByteArray("\x03\x31\x00\x00\x01", 5);
    return probe ? quint8(frame[0]) : -1;
}

class SessionSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

// The search moves the line choice probe by probe: a listener sees each
// probe's address before it goes out, the switch to the next rate with no
// address chosen, and the curtain's address and rate at the end.
TEST_F(SessionSearchTest, MovesTheLineChoiceProbeByProbe)
{
    sim::CurtainSettings curtain;
    curtain.address = 12;
    LoneSession lone(dir.path(), curtain);
    lone.choice().chooseBaudIndex(0);
    ChoiceWatcher watcher(lone.choice());
    AddressSearch &search = lone.session->search();

    search.onButton();
    ASSERT_EQ(lone.st().busyAutoAddress, 1);
    EXPECT_TRUE(lone.choice().searching());
    EXPECT_TRUE(lone.logged(QStringLiteral("开始自动寻找地址，当前波特率9600 ")));
    ASSERT_TRUE(lone.tickUntil([&] { return !lone.st().busyAutoAddress; }, 20000));

    EXPECT_TRUE(search.found());
    EXPECT_FALSE(lone.choice().searching());
    EXPECT_EQ(lone.choice().address(), 12);
    EXPECT_EQ(lone.choice().baudRate(), 19200);
    EXPECT_TRUE(lone.logged(QStringLiteral("新波特率为：19200")));
    EXPECT_TRUE(lone.logged(QStringLiteral("光栅地址：12   光栅波特率：19200")));

    std::vector<int> shown; // the addresses the listener saw, none as 0
    for (const ChoiceWatcher::Seen &seen : watcher.seen)
        if (seen.parts & LineChoice::Address)
            shown.push_back(seen.addressIndex + 1);
    std::vector<int> expected;
    for (int a = 1; a <= 247; ++a)
        expected.push_back(a);
    expected.push_back(0); // between the two rates
    for (int a = 1; a <= 12; ++a)
        expected.push_back(a);
    EXPECT_EQ(shown, expected);
    std::vector<int> probed;
    for (const QByteArray &frame : lone.line->writtenFrames())
        probed.push_back(probeAddress(frame));
    std::erase(expected, 0);
    EXPECT_EQ(probed, expected);
    EXPECT_TRUE(watcher.seen.front().searching);
    EXPECT_FALSE(watcher.seen.back().searching);

    // The choice is the curtain's: the connect reaches it.
    EXPECT_TRUE(lone.connect());
}

// Stopped between two rates, the search leaves an address chosen: a request
// must never go to address 0.
TEST_F(SessionSearchTest, AStopBetweenTwoRatesChoosesTheDefaultAddress)
{
    sim::CurtainSettings curtain;
    curtain.address = 200;
    LoneSession lone(dir.path(), curtain);
    lone.choice().chooseBaudIndex(0);
    lone.session->engine().setLiveRefresh(engine::TransactionEngine::LiveRefresh::Fast);
    lone.session->search().onButton();
    ASSERT_TRUE(lone.tickUntil([&] { return lone.st().waitBaudSwitch != 0; }, 20000));
    EXPECT_EQ(lone.choice().addressIndex(), -1);

    lone.session->search().onButton();
    EXPECT_EQ(lone.st().busyAutoAddress, 0);
    EXPECT_FALSE(lone.session->search().found());
    EXPECT_FALSE(lone.choice().searching());
    EXPECT_EQ(lone.choice().address(), 65);
    EXPECT_EQ(lone.choice().baudRate(), 19200); // the rate it had moved to
    EXPECT_TRUE(lone.logged(QStringLiteral("停止自动寻找")));
}

struct Refusal {
    const char *name;
    bool connected;
    bool portsAvailable;
    const char *text;
    const char *caption;
};

class SessionSearchRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(SessionSearchRefusalTest, SaysWhyAndLeavesTheChoice)
{
    QTemporaryDir dir;
    LoneSession lone(dir.path());
    if (GetParam().connected) {
        ASSERT_TRUE(lone.connect());
    }
    lone.st().portsAvailable = GetParam().portsAvailable ? 1 : 0;
    ChoiceWatcher watcher(lone.choice());
    lone.session->search().onButton();
    EXPECT_EQ(lone.st().busyAutoAddress, 0);
    EXPECT_TRUE(watcher.seen.empty());
    ASSERT_EQ(lone.ui.boxes.size(), 1u);
    EXPECT_EQ(lone.ui.boxes[0].text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(lone.ui.boxes[0].caption, QString::fromUtf8(GetParam().caption));
    EXPECT_TRUE(lone.logged(QString::fromUtf8(GetParam().text)));
}

INSTANTIATE_TEST_SUITE_P(Table, SessionSearchRefusalTest,
                         ::testing::Values(Refusal{"connected", true, true, "请先断开连接", "操作错误"},
                                           Refusal{"no_port", false, false, "没有选择串口", "串口"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
