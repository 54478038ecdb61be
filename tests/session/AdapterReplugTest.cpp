#include "support/SessionFixture.h"

namespace {

using serial::ListedPort;

// The simulated adapter as a port list shows it: one port, its USB serial
// number the same whatever name it comes back under.
QList<ListedPort> listing(const QString &name, const QString &serialNumber = QStringLiteral("A10K3XYZ"))
{
    return {{name, name, QStringLiteral("serial:") + serialNumber}};
}

class AdapterReplugTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        session->portsListed(listing(QStringLiteral("ttySIM0")));
    }

    void startSampling()
    {
        showPage(0);
        pages().page1().onSamplingButton();
        ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll && !st().reqBlock4000Read; }));
    }
};

// Pulled while sampling: the new port is chosen and logged at once, the
// offer waits until the lost line's time-out has ended the sampling, and a
// reconnect there samples again.
TEST_F(AdapterReplugTest, ALostLineIsOfferedAgainOnTheNewPortOnceNothingRunsOnIt)
{
    ASSERT_TRUE(connect());
    startSampling();
    line->replug(QStringLiteral("ttySIM1"));
    tick(5);

    const auto replug = session->portsListed(listing(QStringLiteral("ttySIM1")));
    ASSERT_TRUE(replug);
    EXPECT_EQ(replug->to.name, QStringLiteral("ttySIM1"));
    EXPECT_EQ(lineChoice().portName(), QStringLiteral("ttySIM1"));
    EXPECT_TRUE(logged(QStringLiteral("串口适配器已重新插入：ttySIM0 → ttySIM1")));
    EXPECT_TRUE(frontEnd.adaptersBack.empty()) << "the sampling still waits on the lost line";

    ASSERT_TRUE(tickUntil([&] { return !frontEnd.adaptersBack.empty(); }, 1000));
    EXPECT_FALSE(st().busySampling) << "ended by its time-out";
    EXPECT_EQ(frontEnd.adaptersBack.size(), 1u);

    ASSERT_EQ(session->reconnect(), CurtainSession::ConnectStart::Started);
    ASSERT_TRUE(tickUntil([&] { return st().connected == 1 && !st().busyConnect; }));
    EXPECT_EQ(frontEnd.endingOf(engine::Op::Connect), engine::Ending::Completed);
    EXPECT_EQ(port().portName(), QStringLiteral("ttySIM1"));
    EXPECT_TRUE(logged(QStringLiteral("在ttySIM1上重新连接光栅")));
    startSampling();
    line->clearWrittenFrames();
    tick(200);
    EXPECT_TRUE(st().busyLivePoll);
    EXPECT_FALSE(frames().isEmpty());
}

// Connected with nothing running (the port closed between operations):
// the adapter back is offered at once, and only once.
TEST_F(AdapterReplugTest, AnIdleConnectionIsOfferedAtOnce)
{
    ASSERT_TRUE(connect());
    line->replug(QStringLiteral("ttySIM1"));
    session->portsListed({});
    EXPECT_TRUE(frontEnd.adaptersBack.empty()) << "away";
    session->portsListed(listing(QStringLiteral("ttySIM1")));
    session->offerReconnect();
    ASSERT_EQ(frontEnd.adaptersBack.size(), 1u);
    EXPECT_EQ(frontEnd.adaptersBack[0].from.name, QStringLiteral("ttySIM0"));
    session->portsListed(listing(QStringLiteral("ttySIM1")));
    session->offerReconnect();
    tick(10);
    EXPECT_EQ(frontEnd.adaptersBack.size(), 1u);
}

// Disconnected, the port list follows the adapter but nothing is offered;
// another adapter on a new port is not followed, nor is a name the user
// chose since.
TEST_F(AdapterReplugTest, WithoutAConnectionThePortIsFollowedButNotOffered)
{
    line->replug(QStringLiteral("ttySIM1"));
    EXPECT_FALSE(session->portsListed(listing(QStringLiteral("ttySIM2"), QStringLiteral("B20Q7ABC"))));
    EXPECT_EQ(lineChoice().portName(), QStringLiteral("ttySIM0"));

    ASSERT_TRUE(session->portsListed(listing(QStringLiteral("ttySIM1"))));
    EXPECT_EQ(lineChoice().portName(), QStringLiteral("ttySIM1"));
    EXPECT_TRUE(frontEnd.adaptersBack.empty());

    lineChoice().choosePort(QStringLiteral("ttyS0"));
    EXPECT_FALSE(session->portsListed(listing(QStringLiteral("ttySIM3"))));
    EXPECT_EQ(lineChoice().portName(), QStringLiteral("ttyS0"));
}

} // namespace
