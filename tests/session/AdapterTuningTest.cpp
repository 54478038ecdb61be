// What the line check keeps for an adapter: kept in KESTRA.ini under the
// adapter's name, used again when that adapter is chosen, and a search with
// a short window still finds a curtain behind a latency timer.

#include "LoneSession.h"
#include "link/AdapterIdentity.h"
#include "link/AdapterKey.h"

#include <QFile>

namespace {

class AdapterTuningTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

} // namespace

TEST(AdapterKey, NamesTheAdapterByItsSerialNumberElseItsStableNameElseItsPort)
{
    const serial::PortDescription ftdi{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0",
                                       "FT232R USB UART, FTDI, 0403:6001, serial A10K3XYZ"};
    EXPECT_EQ(serial::adapterKey("/dev/ttyUSB0", ftdi), "usb-serial:A10K3XYZ");
    EXPECT_EQ(serial::adapterKey("/dev/ttyUSB4", ftdi), "usb-serial:A10K3XYZ"); // re-plugged
    const serial::PortDescription noSerial{"/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0", "USB Serial, 1a86:7523"};
    EXPECT_EQ(serial::adapterKey("/dev/ttyUSB1", noSerial), noSerial.byId);
    EXPECT_EQ(serial::adapterKey("/dev/ttyS0", {}), "/dev/ttyS0");
    EXPECT_EQ(serial::serialNumberIn("USB Serial, serial number here, 1a86:7523"), QString());
}

TEST_F(AdapterTuningTest, IsKeptForTheAdapterAndUsedWhenItIsChosenAgain)
{
    LoneSession lone(dir.path());
    CurtainSession &session = *lone.session;
    engine::TransactionEngine &engine = session.engine();
    engine.setLiveRefresh(engine::TransactionEngine::LiveRefresh::Fast);
    const QString port = session.lineChoice().portName();
    const long long untunedUs = engine.probeWindowUs();
    EXPECT_FALSE(session.adapterTuning());

    ASSERT_TRUE(session.keepAdapterTuning({.fastPace = true, .probeWindowMs = 7}));
    EXPECT_EQ(engine.probeAllowanceUs(), 7000);
    EXPECT_LT(engine.probeWindowUs(), untunedUs);
    EXPECT_EQ(ProgramSettings::adapterTuning(session.settingDir(), session.adapterKey())->probeWindowMs, 7);

    // Another port has nothing kept; the adapter's port has it again.
    session.lineChoice().choosePort(QStringLiteral("/dev/ttyNONE"));
    EXPECT_FALSE(session.adapterTuning());
    EXPECT_EQ(engine.probeWindowUs(), untunedUs);
    session.lineChoice().choosePort(port);
    ASSERT_TRUE(session.adapterTuning());
    EXPECT_TRUE(session.adapterTuning()->fastPace);
    EXPECT_EQ(engine.probeAllowanceUs(), 7000);
}

// A port of the last listing is named by the listing's description (the
// system is not asked again): its tuning follows the adapter's serial number
// to the port it is listed on now.
TEST_F(AdapterTuningTest, TheListedAdapterIsNamedByTheListingsDescription)
{
    LoneSession lone(dir.path());
    CurtainSession &session = *lone.session;
    const QString first = QStringLiteral("/dev/ttyUSB97"), again = QStringLiteral("/dev/ttyUSB98");
    const serial::PortDescription ftdi{QString(), QStringLiteral("FT232R USB UART, FTDI, 0403:6001, serial K3STRA01")};
    session.portsListed(serial::listedPorts({first}, {{first, ftdi}}), {{first, ftdi}});
    session.lineChoice().choosePort(first);
    EXPECT_EQ(session.adapterKey(), QStringLiteral("usb-serial:K3STRA01"));
    ASSERT_TRUE(session.keepAdapterTuning({.fastPace = true, .probeWindowMs = 9}));

    session.portsListed(serial::listedPorts({again}, {{again, ftdi}}), {{again, ftdi}});
    session.lineChoice().choosePort(again);
    ASSERT_TRUE(session.adapterTuning());
    EXPECT_EQ(session.adapterTuning()->probeWindowMs, 9);
}

TEST_F(AdapterTuningTest, ADamagedEntryIsNoTuning)
{
    const QString setting = dir.path() + QStringLiteral("/Setting");
    ASSERT_TRUE(QDir().mkpath(setting));
    QFile file(setting + QStringLiteral("/KESTRA.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Adapter a]\r\nPace=quick\r\nProbeWindowMs=9\r\n"
               "[Adapter b]\r\nPace=fast\r\nProbeWindowMs=0\r\n"
               "[Adapter c]\r\nPace=fast\r\nProbeWindowMs=5000\r\n"
               "[Adapter d]\r\nPace=standard\r\nProbeWindowMs=12\r\n");
    file.close();
    for (const char *key : {"a", "b", "c", "none"})
        EXPECT_FALSE(ProgramSettings::adapterTuning(setting, key)) << key;
    const auto d = ProgramSettings::adapterTuning(setting, "d");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->fastPace);
    EXPECT_EQ(d->probeWindowMs, 12);
}

// The worst case: the last address at the last rate, behind a 16 ms latency
// timer, with a window tuned for a clean adapter.
TEST_F(AdapterTuningTest, ASearchWithAShortWindowFindsTheLastAddressBehindALatencyTimer)
{
    sim::CurtainSettings curtain;
    curtain.address = 247;
    curtain.baudRate = 38400;
    LoneSession lone(dir.path(), curtain);
    lone.line->curtain().faults().adapterLatencyMs = 16;
    lone.choice().chooseBaudIndex(0);
    lone.session->engine().setLiveRefresh(engine::TransactionEngine::LiveRefresh::Fast);
    ASSERT_TRUE(lone.session->keepAdapterTuning({.fastPace = true, .probeWindowMs = 6}));
    lone.session->search().onButton();
    ASSERT_TRUE(lone.tickUntil([&] { return !lone.st().busyAutoAddress; }, 40000));
    EXPECT_TRUE(lone.session->search().found());
    EXPECT_EQ(lone.choice().address(), 247);
    EXPECT_EQ(lone.choice().baudRate(), 38400);
}
