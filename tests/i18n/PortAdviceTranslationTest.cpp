#include "link/CSerialPort.h"
#include "link/SerialAdvice.h"
#include "toolkit/Translation.h"

#include <gtest/gtest.h>

// The texts a port that does not open or goes away can give are composed
// when it happens (the port's name, the system's cause, the device node's
// owner and group, the kit's box and the advice joined line by line), so
// no scan of the sources sees them whole: they are made here, for every
// kind of port, outcome and system, and each must have an English form
// without a Chinese character left in it.
namespace {

using System = SerialAdvice::System;
using OpenResult = serial::SerialBackend::OpenResult;
using Fatal = serial::SerialBackend::Fatal;
using Wording = CSerialPort::Wording;

const char *const kPorts[] = {"/dev/ttyUSB0", "COM3", "tcp://127.0.0.1:1", "modbus-tcp://127.0.0.1",
                              "modbus-tcp://[::1]:1502"};

// Every node's rights the advice tells apart.
std::vector<SerialAdvice::NodeRights> nodeRights()
{
    return {{}, // the user may open it: another program holds it
            {false, QStringLiteral("root"), QStringLiteral("dialout"), true},
            {false, QStringLiteral("root"), QStringLiteral("root"), false},
            {false, QString(), QString(), false}};
}

struct Given {
    QString text;
    QString where;
};

std::vector<Given> portTexts()
{
    std::vector<Given> out;
    for (const char *p : kPorts) {
        const QString port = QString::fromUtf8(p);
        for (const System system : {System::Linux, System::Windows}) {
            const QString where =
                port + (system == System::Linux ? QStringLiteral(" Linux") : QStringLiteral(" Windows"));
            for (const OpenResult result : {OpenResult::NotFound, OpenResult::AccessDenied, OpenResult::OtherError}) {
                const QString advice = SerialAdvice::forFailedOpen(port, result, system);
                for (const Wording wording : {Wording::Windows, Wording::System})
                    for (const QString &cause : {QString(), port + QStringLiteral(": Connection refused")}) {
                        const QString kitBox = CSerialPort::openFailureText(port, result, cause, wording);
                        out.push_back({kitBox, where});
                        if (!advice.isEmpty())
                            out.push_back({kitBox + QStringLiteral("\r\n") + advice, where});
                    }
                out.push_back({advice, where});
            }
            for (const SerialAdvice::NodeRights &rights : nodeRights())
                out.push_back({SerialAdvice::accessAdvice(port, rights, system), where});
            for (const Fatal fatal :
                 {Fatal::ReadFailed, Fatal::WriteFailed, Fatal::ResourceLost, Fatal::AccessDenied}) {
                out.push_back({SerialAdvice::forBrokenLine(port, fatal, system), where});
                for (const Wording wording : {Wording::Windows, Wording::System})
                    out.push_back({CSerialPort::fatalText(port, fatal, QString(), wording), where});
            }
        }
    }
    return out;
}

TEST(PortAdviceTranslation, EveryTextOfAPortThatFailsHasAWholeEnglishForm)
{
    int chinese = 0;
    for (const Given &g : portTexts()) {
        if (!tk::containsChinese(g.text))
            continue;
        ++chinese;
        const QString english = tk::english(g.text);
        EXPECT_FALSE(english.isNull()) << g.where.toStdString() << ": " << g.text.toStdString();
        EXPECT_FALSE(tk::containsChinese(english)) << g.where.toStdString() << ": " << english.toStdString();
    }
    EXPECT_GT(chinese, 40); // the walk reached the advice, not just the system's causes
}

// The kit's box and its advice are one text of several lines; each line is
// found in the table on its own.
TEST(PortAdviceTranslation, AJoinedBoxIsTranslatedLineByLine)
{
    const QString port = QStringLiteral("tcp://127.0.0.1:1");
    const QString box = QStringLiteral("%1: Connection refused\r\n").arg(port) +
                        SerialAdvice::forFailedOpen(port, OpenResult::NotFound, System::Linux);
    EXPECT_EQ(tk::english(box).toStdString(),
              "tcp://127.0.0.1:1: Connection refused\r\nCheck that the network serial server's address and port "
              "(tcp://127.0.0.1:1) are right, that the server is on, and that the network is up.");
    // One line without English leaves the whole without.
    EXPECT_TRUE(tk::english(QStringLiteral("连接\r\n没有这句话")).isNull());
}

} // namespace
