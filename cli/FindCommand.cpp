#include "cli/FindCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "link/TcpSerialBackend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Progress: a line when the search moves to a baud rate, and one every
// kProgressStep addresses.
constexpr int kProgressStep = 50;
constexpr int kBaudRates = 3;

} // namespace

int FindCommand::run(CliSession &session)
{
    SharedState &st = session.st();
    ConnectionPanel &panel = session.dlg().panel();
    QTextStream err(stderr);
    const std::size_t before = session.ui().boxes().size();

    session.dlg().userClick(IDC_AUTO_ADDRESS);
    if (!st.busyAutoAddress)
        return kExitNoAnswer;  // the port did not open; the box said why
    // Behind a network serial server the line's rate is the server's: the
    // panel's baud rate is only where the search started, and says nothing.
    const bool network = serial::TcpSerialBackend::handles(panel.selectedPortName());
    err << "kestra-cli: searching on " << panel.selectedPortName();
    if (network)
        err << " (the baud rate is the network server's)" << Qt::endl;
    else
        err << " at " << panel.baudRate() << " baud" << Qt::endl;

    int lastAddress = 0;
    int switches = 0;
    bool gaveUp = false;
    // The search itself runs until a curtain answers; the command stops it
    // after all three rates, or on Ctrl-C.
    session.runUntil(
        [&] {
            if (!st.busyAutoAddress)
                return true;
            if (st.SearchAddress < lastAddress && st.waitBaudSwitch > 0) {
                if (++switches == kBaudRates) {
                    gaveUp = true;
                    return true;
                }
                if (!network)
                    err << "kestra-cli: searching at " << panel.baudRate() << " baud" << Qt::endl;
            }
            if (st.SearchAddress != lastAddress && st.SearchAddress % kProgressStep == 0 && st.SearchAddress > 0)
                err << "kestra-cli: ... address " << st.SearchAddress << Qt::endl;
            lastAddress = st.SearchAddress;
            return false;
        },
        24 * 60 * 60 * 1000);

    if (st.busyAutoAddress) {
        session.dlg().userClick(IDC_AUTO_ADDRESS);  // stop, as the button does
        err << "kestra-cli: " << (gaveUp ? "no curtain answered at any address and baud rate" : "search stopped")
            << Qt::endl;
        return kExitNoAnswer;
    }
    if (session.ui().errorShown(before))
        return kExitNoAnswer;

    const int address = panel.address();
    const int baud = panel.baudRate();
    QTextStream out(stdout);
    if (session.options().json)
        out << QJsonDocument(QJsonObject{{"address", address}, {"baud", network ? QJsonValue() : QJsonValue(baud)}})
                   .toJson(QJsonDocument::Compact)
            << Qt::endl;
    else if (network)
        out << "address " << address << Qt::endl;
    else
        out << "address " << address << ", " << baud << " baud" << Qt::endl;
    return kExitDone;
}
