#include "PanelFixture.h"

#include "link/SerialAdvice.h"
#include "pages/measurement/MeasurementIds.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

using System = SerialAdvice::System;
using OpenResult = serial::SerialBackend::OpenResult;
using Fatal = serial::SerialBackend::Fatal;

// Each system's words, written out once: the window shows its own system's.
QString heldByAnotherProgram(System system, const QString &port)
{
    if (system == System::Windows)
        return QStringLiteral("串口 %1 正被其他程序占用。请关闭占用它的程序（例如另一个串口终端程序）后再试。")
            .arg(port);
    return QStringLiteral("串口 %1 正被其他程序占用。请关闭占用它的程序后再试。").arg(port);
}

QString vanished(System system, const QString &port)
{
    if (system == System::Windows)
        return QStringLiteral("串口 %1 已不存在：USB 转换器可能已拔出，或尚未安装驱动程序。请插好转换器"
                              "（装好驱动后，设备管理器的“端口 (COM 和 LPT)”下会列出它），然后从列表中重新选择串口。")
            .arg(port);
    return QStringLiteral("串口 %1 已不存在：USB 转换器可能已拔出。请插好后从列表中重新选择串口。").arg(port);
}

// A port that does not open shows two boxes: the kit's, naming the cause in
// the system's words and the cure, then the failure box; the log has both.
class SerialAdviceTest : public PanelFixture {
protected:
    void press(int button, int portIndex, bool busy)
    {
        ui.clear();
        logLines.clear();
        dlg->userSelect(IDC_PORT_COMBO, portIndex);
        line->setBusy(busy);
        dlg->userClick(button);
    }
    void connectTo(int portIndex, bool busy) { press(IDC_CONNECT, portIndex, busy); }
    QStringList boxCaptions() const
    {
        QStringList captions;
        for (const tk::ScriptedUi::Box &box : ui.boxes)
            captions << box.caption;
        return captions;
    }
};

// Connect and the address search are where the user chose the port.
TEST_F(SerialAdviceTest, ARefusedPortHeldByAnotherProgramSaysSoInTheKitsBox)
{
    for (const int button : {IDC_CONNECT, IDC_AUTO_ADDRESS}) {
        SCOPED_TRACE(button);
        press(button, 0, true);
        const QString port = line->portName();
        ASSERT_EQ(ui.boxes.size(), 2u) << ui.texts().join('|').toStdString();
        const QString advice = heldByAnotherProgram(SerialAdvice::thisSystem(), port);
        const QString cause = SerialAdvice::thisSystem() == System::Windows
                                  ? port + QStringLiteral(" ERROR_ACCESS_DENIED,Error Code:5")
                                  : port + QStringLiteral(": Permission denied");
        EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("COM InitPort Error"));
        EXPECT_EQ(ui.boxes[0].text, cause + QStringLiteral("\r\n") + advice);
        EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Error);
        EXPECT_EQ(ui.boxes[1].text, QStringLiteral("没有发现此串口或被占用"));
        EXPECT_EQ(ui.boxes[1].caption, QStringLiteral("串口打开失败"));
        EXPECT_EQ(ui.boxes[1].icon, tk::Icon::Warning);
        EXPECT_EQ(logLines.mid(logLines.size() - 2),
                  (QStringList{cause + QStringLiteral("，") + advice, QStringLiteral("没有发现此串口或被占用")}));
        EXPECT_EQ(st().busyConnect + st().busyAutoAddress + st().busyLink, 0);
    }

    // Freed, the same port connects, with no advice left over.
    connectTo(0, false);
    ASSERT_TRUE(tickUntil([this] { return st().connected == 1 && !st().busyConnect; }));
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().join('|').toStdString();
}

// A listed port that is gone when it is opened was most likely unplugged.
TEST_F(SerialAdviceTest, AMissingPortSaysItVanished)
{
    restart(QStringList{line->portName(), "/dev/ttyGONE"});
    connectTo(1, false);
    EXPECT_EQ(boxCaptions(), (QStringList{"COM InitPort Error", "串口打开失败"}));
    EXPECT_EQ(ui.boxes[1].text, QStringLiteral("没有发现此串口或被占用"));
    const QString advice = vanished(SerialAdvice::thisSystem(), QStringLiteral("/dev/ttyGONE"));
    EXPECT_TRUE(ui.boxes[0].text.endsWith(QStringLiteral("\r\n") + advice)) << ui.boxes[0].text.toStdString();
    EXPECT_FALSE(SerialAdvice::thisSystem() == System::Linux && ui.boxes[0].text.contains(QStringLiteral("ERROR_")));
    EXPECT_TRUE(logLines.contains(QString(ui.boxes[0].text).replace(QStringLiteral("\r\n"), QStringLiteral("，"))));
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains(QStringLiteral("dialout")) || line.contains(QStringLiteral("占用它")))
            << line.toStdString();
}

// Without a port there is no open to advise on: the system's box alone.
TEST_F(SerialAdviceTest, NoPortToChooseGetsNoAdvice)
{
    connectTo(0, true); // a refused open first: its result must not linger
    restart(QStringList{});
    connectTo(0, false);
    EXPECT_EQ(boxCaptions(), QStringList{"串口"});
}

// An adapter pulled out during an operation: the kit's box and the
// time-out's, then what happened.
TEST_F(SerialAdviceTest, APortThatGoesAwayDuringAnOperationSaysSoAfterTheTimeOut)
{
    connectTo(0, false);
    ASSERT_TRUE(tickUntil([this] { return st().connected == 1 && !st().busyConnect; }));
    ui.clear();
    dlg->page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([this] { return line->isOpen(); }));
    line->unplug();
    ASSERT_TRUE(
        tickUntil([this] { return !ui.boxes.empty() && ui.boxes.back().caption == QStringLiteral("串口提示"); }));
    const QStringList captions = boxCaptions();
    EXPECT_EQ(captions.first(), QStringLiteral("COM WaitCommEvent Error"));
    EXPECT_TRUE(captions.contains(QStringLiteral("连接")));
    EXPECT_EQ(ui.boxes.back().text,
              QStringLiteral("串口 %1 已断开：USB 转换器可能已拔出。请插好后重新连接。").arg(line->portName()));
}

// Each system's advice, whichever system runs the test: Linux names the
// dialout group where the user lacks the right, Windows has no such right
// and names Device Manager for a port that is gone; a network serial server
// that did not answer is the same on both.
TEST(SerialAdviceWording, EachSystemAdvisesInItsOwnTerms)
{
    // The node's group may use it: joining that group (the README's adduser)
    // cures it. The node is its owner's alone: no group does.
    SerialAdvice::NodeRights uucp{false, QStringLiteral("root"), QStringLiteral("uucp"), true};
    EXPECT_EQ(SerialAdvice::accessAdvice(QStringLiteral("/dev/ttyS0"), uucp, System::Linux),
              QStringLiteral("当前用户没有使用串口 /dev/ttyS0 的权限。请把用户加入 uucp 组"
                             "（sudo adduser $USER uucp），然后注销并重新登录。"));
    for (const SerialAdvice::NodeRights &ownerOnly :
         {SerialAdvice::NodeRights{false, QStringLiteral("root"), QStringLiteral("root"), false},
          SerialAdvice::NodeRights{false, QStringLiteral("root"), QStringLiteral("dialout"), false}}) {
        const QString advice = SerialAdvice::accessAdvice(QStringLiteral("/dev/ttyS0"), ownerOnly, System::Linux);
        EXPECT_TRUE(advice.contains(QStringLiteral("加入用户组也无济于事"))) << advice.toStdString();
        EXPECT_TRUE(advice.contains(QStringLiteral("udev")) && advice.contains(QStringLiteral("sudo")));
        EXPECT_FALSE(advice.contains(QStringLiteral("adduser")));
    }
    SerialAdvice::NodeRights mayOpen;
    EXPECT_EQ(SerialAdvice::accessAdvice(QStringLiteral("/dev/ttyS0"), mayOpen, System::Linux),
              heldByAnotherProgram(System::Linux, QStringLiteral("/dev/ttyS0")));
    for (const SerialAdvice::NodeRights &rights : {uucp, mayOpen})
        EXPECT_EQ(SerialAdvice::accessAdvice(QStringLiteral("COM3"), rights, System::Windows),
                  heldByAnotherProgram(System::Windows, QStringLiteral("COM3")));

    const QString tcp = QStringLiteral("tcp://192.168.1.20:4001");
    for (const System system : {System::Linux, System::Windows}) {
        SCOPED_TRACE(int(system));
        const QString port = system == System::Windows ? QStringLiteral("COM3") : QStringLiteral("/dev/ttyUSB0");
        EXPECT_EQ(SerialAdvice::forFailedOpen(port, OpenResult::NotFound, system), vanished(system, port));
        EXPECT_EQ(SerialAdvice::forFailedOpen(port, OpenResult::AccessDenied, system),
                  heldByAnotherProgram(system, port));
        EXPECT_EQ(SerialAdvice::forFailedOpen(port, OpenResult::OtherError, system), QString());
        EXPECT_EQ(SerialAdvice::forBrokenLine(port, Fatal::ResourceLost, system),
                  QStringLiteral("串口 %1 已断开：USB 转换器可能已拔出。请插好后重新连接。").arg(port));
        for (const OpenResult result : {OpenResult::NotFound, OpenResult::AccessDenied})
            EXPECT_EQ(SerialAdvice::forFailedOpen(tcp, result, system),
                      QStringLiteral("请检查网络串口服务器的地址和端口（tcp://192.168.1.20:4001）是否正确，"
                                     "服务器是否已开启，网络是否畅通。"));
        EXPECT_EQ(SerialAdvice::forBrokenLine(tcp, Fatal::ResourceLost, system), QString());
    }
}

#ifndef Q_OS_WIN
// A device node the user may not read and write: its owner's alone, no
// group cures it; one its group may use names that group. (Windows has no
// rights on a COM port to lack.)
TEST_F(SerialAdviceTest, ADeviceTheUserMayNotOpenNamesWhatCuresItsRights)
{
    EXPECT_TRUE(SerialAdvice::userMayOpen(QStringLiteral("/dev/ttyGONE")));
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may open every device node";

    const QString node = tempDir.filePath(QStringLiteral("ttyLOCKED"));
    QFile file(node);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner));
    EXPECT_FALSE(SerialAdvice::userMayOpen(node));

    restart(QStringList{node});
    line->setPortName(node);
    connectTo(0, true);
    ASSERT_EQ(ui.boxes.size(), 2u) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.boxes[0].text.endsWith(QStringLiteral("\r\n") +
                                          SerialAdvice::accessAdvice(node, SerialAdvice::nodeRights(node))));
    EXPECT_TRUE(ui.boxes[0].text.contains(QStringLiteral("加入用户组也无济于事"))) << ui.boxes[0].text.toStdString();
    EXPECT_EQ(ui.boxes[1].text, QStringLiteral("没有使用此串口的权限"));
    EXPECT_TRUE(logged(QStringLiteral("没有使用此串口的权限")));

    // Group read and write, the owner's own bits cleared: the group is the cure.
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    const SerialAdvice::NodeRights rights = SerialAdvice::nodeRights(node);
    ASSERT_FALSE(rights.userMayOpen);
    if (rights.group.isEmpty() || rights.group == QLatin1String("root"))
        return;
    EXPECT_TRUE(rights.groupMayUse);
    EXPECT_TRUE(
        SerialAdvice::accessAdvice(node, rights).contains(QStringLiteral("sudo adduser $USER %1").arg(rights.group)));
}
#endif

} // namespace
