#include "PanelFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {

const QString kNoPort = QStringLiteral("没有可用的接口");

class PortListTest : public PanelFixture {};

TEST_F(PortListTest, ListsPortsInTheSystemsOrderByDeviceName)
{
    restart(QStringList{"/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyACM0"});
    EXPECT_EQ(portItems(), (QStringList{"ttyUSB1", "ttyS0", "ttyACM0"}));
    EXPECT_EQ(panelCtl(IDC_PORT_COMBO).curSel(), 0);
    EXPECT_EQ(st().PortTable[1], QStringLiteral("/dev/ttyS0"));
    EXPECT_TRUE(st().PortTable[3].isEmpty());
    EXPECT_EQ(st().portsAvailable, 1);

    dlg->userSelect(IDC_PORT_COMBO, 2);
    EXPECT_EQ(dlg->session().lineChoice().portName(), QStringLiteral("/dev/ttyACM0"));
}

// Two adapters of one kind are told apart in the opened list by their
// by-id names and serial numbers; a long path named on the command line
// is there in full. The closed box keeps the short names.
TEST_F(PortListTest, TheOpenedListTellsThePortsApart)
{
    const QString longPath = QStringLiteral("/dev/serial/by-path/pci-0000:00:14.0-usb-0:2.4.1:1.0-port0");
    systemPorts->descriptions = {
        {"/dev/ttyUSB0",
         {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0", "FT232R USB UART, FTDI, serial A10K3XYZ"}},
        {"/dev/ttyUSB1",
         {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B20Q7ABC-if00-port0", "FT232R USB UART, FTDI, serial B20Q7ABC"}},
    };
    restart(QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0", longPath});
    EXPECT_EQ(portItems(), (QStringList{"ttyUSB0", "ttyUSB1", "ttyS0", longPath.mid(5)}));
    EXPECT_EQ(panelCtl(IDC_PORT_COMBO).itemDetails(),
              (QStringList{
                  "/dev/ttyUSB0  /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0  FT232R USB UART, "
                  "FTDI, serial A10K3XYZ",
                  "/dev/ttyUSB1  /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B20Q7ABC-if00-port0  FT232R USB UART, "
                  "FTDI, serial B20Q7ABC",
                  "/dev/ttyS0",
                  longPath,
              }));
}

// The program's window is on the screen before the system is asked for its
// ports: they are listed at the first scan (the program's comes after the
// first paint; a tick makes one too), chosen as at any start, and followed
// from then on.
TEST_F(PortListTest, TheProgramsWindowListsThePortsAtItsFirstScan)
{
    portsAfterShow = true;
    restart(QStringList{"/dev/ttyUSB1", "/dev/ttyS0"});
    EXPECT_EQ(systemPorts->listings, 0);
    EXPECT_TRUE(portItems().isEmpty());

    tick();
    EXPECT_EQ(systemPorts->listings, 1);
    EXPECT_EQ(portItems(), (QStringList{"ttyUSB1", "ttyS0"}));
    EXPECT_EQ(dlg->session().lineChoice().portName(), QStringLiteral("/dev/ttyUSB1"));

    setSystemPorts({"/dev/ttyS0"});
    tick();
    EXPECT_EQ(portItems(), (QStringList{"ttyS0"}));
}

TEST_F(PortListTest, KeepsTheFirstTwentyPorts)
{
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("/dev/ttyUSB%1").arg(i);
    restart(many);
    // Of ttyUSB0 to ttyUSB24 the first 20 stay, so the last one shown is ttyUSB19.
    EXPECT_EQ(portItems().size(), 20);
    EXPECT_EQ(portItems().last(), QStringLiteral("ttyUSB19"));
}

TEST_F(PortListTest, WithoutPortsShowsTheNoPortEntryAndRefusesToOpen)
{
    // An empty list is not the same as no argument: leaving it out would list the simulated port.
    restart(QStringList{});
    EXPECT_EQ(portItems(), QStringList{kNoPort});
    EXPECT_EQ(panelCtl(IDC_PORT_COMBO).curSel(), 0);
    EXPECT_EQ(st().portsAvailable, 0);

    for (int button : {IDC_CONNECT, IDC_AUTO_ADDRESS}) {
        ui.clear();
        logLines.clear();
        dlg->userClick(button);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, QStringLiteral("没有选择串口"));
        EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("串口"));
        EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Warning);
        EXPECT_TRUE(logged(QStringLiteral("没有选择串口")));
    }
    EXPECT_TRUE(line->writtenFrames().isEmpty());
    EXPECT_FALSE(line->isOpen());
    EXPECT_TRUE(QFile::exists(comSetPath())); // written before the refusal
}

// The user's selection goes back to the first port whenever the list
// changes, and only then.
TEST_F(PortListTest, APortThatComesOrGoesChangesTheListWithinOneTick)
{
    restart(QStringList{"/dev/ttyS0", "/dev/ttyUSB0"});
    dlg->userSelect(IDC_PORT_COMBO, 1);

    setSystemPorts({"/dev/ttyS0", "/dev/ttyUSB0"}); // listed again, same ports
    tick();
    EXPECT_EQ(panelCtl(IDC_PORT_COMBO).curSel(), 1);

    const struct {
        QStringList system;
        QStringList shown;
        int available;
    } steps[] = {
        {{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"}, {"ttyS0", "ttyUSB0", "ttyUSB1"}, 1},
        {{"/dev/ttyUSB0", "/dev/ttyUSB1"}, {"ttyUSB0", "ttyUSB1"}, 1},
        {{}, {kNoPort}, 0},
        {{"/dev/ttyUSB1"}, {"ttyUSB1"}, 1},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.shown.join(' ').toStdString());
        // Moves off the first entry so that the jump back to 0 can be seen: with two ports shown,
        // entry 1 is picked and the tick must return to 0. The last step starts from the lone
        // no-port entry, where the selection is 0 already and the new list is what counts.
        dlg->userSelect(IDC_PORT_COMBO, int(portItems().size()) - 1);
        setSystemPorts(step.system);
        tick();
        EXPECT_EQ(portItems(), step.shown);
        EXPECT_EQ(panelCtl(IDC_PORT_COMBO).curSel(), 0);
        EXPECT_EQ(st().portsAvailable, step.available);
    }
}

TEST_F(PortListTest, ListsOnlyWhenThePortsMayHaveChanged)
{
    // Taken after the window's own listing at start, which also lowered the changed flag. The 200
    // ticks may ask whether something changed, but must not fetch the list.
    const int listings = systemPorts->listings;
    tick(200);
    EXPECT_EQ(systemPorts->listings, listings);
}

TEST_F(PortListTest, TheListStandsStillWhileConnected)
{
    ASSERT_TRUE(connect());
    const QStringList before = portItems();
    // The changed flag stays up until the list is fetched, so a change made while connected is not
    // lost and shows on the first tick after the disconnect.
    setSystemPorts({line->portName(), "/dev/ttyUSB7"});
    tick(50);
    EXPECT_EQ(portItems(), before);

    dlg->userClick(IDC_CONNECT); // disconnect
    ASSERT_EQ(st().connected, 0);
    tick();
    EXPECT_EQ(portItems(), (QStringList{line->portName(), "ttyUSB7"}));
}

TEST_F(PortListTest, ExtraPathsComeFirstWhileTheyExist)
{
    const QString present = tempDir.filePath(QStringLiteral("sim0"));
    const QString later = tempDir.filePath(QStringLiteral("sim1"));
    // Opening for writing creates the empty file, and the temporary closes it at the end of the
    // statement. sim1 does not exist yet, so it is left out of the first list although it is named
    // first.
    QFile(present).open(QIODevice::WriteOnly);
    // A path the system lists as well is shown once, among the extra ones.
    restart(QStringList{"/dev/ttyS0", present}, {later, present});
    EXPECT_EQ(portItems(), (QStringList{present, "ttyS0"}));

    QFile(later).open(QIODevice::WriteOnly);
    // The system list has not been marked as changed, so this tick must notice the new file by
    // itself.
    tick();
    EXPECT_EQ(portItems(), (QStringList{later, present, "ttyS0"}));

    QFile::remove(present);
    // The system listed this path too, so it has to leave that list as well as the disk.
    setSystemPorts({"/dev/ttyS0"});
    tick();
    EXPECT_EQ(portItems(), (QStringList{later, "ttyS0"}));
}

} // namespace

namespace {

// Creates the application on the first call unless the process has one already, and then uses that
// one. The arguments are static because Qt keeps referring to argc and argv for as long as the
// application lives. The object is never deleted.
QCoreApplication &watcherApplication()
{
    static int argc = 1;
    static char name[] = "test_panel";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

} // namespace

// Idle and disconnected, no tick runs: a port that appears is noticed by the
// file system's own notice, and the combo follows.
TEST_F(PortListTest, APortPluggedInWhileIdleAppearsWithoutTicks)
{
    // Comes before restart(), so the window under test is built with the application in place.
    watcherApplication();
    const QString device = tempDir.filePath(QStringLiteral("dev/ttyPLUG0"));
    ASSERT_TRUE(QDir(tempDir.path()).mkpath(QStringLiteral("dev")));
    restart(QStringList{line->portName()}, QStringList{device});
    ASSERT_EQ(portItems(), QStringList{line->portName()});
    // Makes sure that no tick is wanted, as otherwise a tick and not the notice might explain the
    // new entry.
    EXPECT_FALSE(dlg->engine().needsTicks());

    QFile node(device);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    QElapsedTimer clock;
    clock.start();
    // Handles events in waits of up to 50 ms and gives up after 3 seconds, so a notice that never
    // comes fails the comparison below instead of hanging.
    while (!portItems().contains(device) && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(portItems(), (QStringList{device, line->portName()}));
}
