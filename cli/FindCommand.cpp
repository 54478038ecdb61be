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

    // Behind a gateway the line's baud rate is the gateway's setting: one
    // walk over the unit ids is the whole search.
    const bool gateway = serial::TcpSerialBackend::isGateway(panel.selectedPortName());
    const int passes = gateway ? 1 : kBaudRates;

    session.dlg().userClick(IDC_AUTO_ADDRESS);
    if (!st.busyAutoAddress)
        return kExitNoAnswer;  // the port did not open; the box said why
    if (gateway)
        err << "kestra-cli: searching unit ids 1 to 247 through the gateway " << panel.selectedPortName()
            << " (the baud rate is the gateway's setting)" << Qt::endl;
    else
        err << "kestra-cli: searching on " << panel.selectedPortName() << " at " << panel.baudRate() << " baud"
            << Qt::endl;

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
                if (++switches == passes) {
                    gaveUp = true;
                    return true;
                }
                err << "kestra-cli: searching at " << panel.baudRate() << " baud" << Qt::endl;
            }
            if (st.SearchAddress != lastAddress && st.SearchAddress % kProgressStep == 0 && st.SearchAddress > 0)
                err << "kestra-cli: ... " << (gateway ? "unit id " : "address ") << st.SearchAddress << Qt::endl;
            lastAddress = st.SearchAddress;
            return false;
        },
        24 * 60 * 60 * 1000);

    if (st.busyAutoAddress) {
        session.dlg().userClick(IDC_AUTO_ADDRESS);  // stop, as the button does
        const char *none =
            gateway ? "no curtain answered at any unit id" : "no curtain answered at any address and baud rate";
        err << "kestra-cli: " << (gaveUp ? none : "search stopped") << Qt::endl;
        return kExitNoAnswer;
    }
    if (session.ui().errorShown(before))
        return kExitNoAnswer;

    const int address = panel.address();
    const int baud = panel.baudRate();
    QTextStream out(stdout);
    if (gateway && session.options().json)
        out << QJsonDocument(QJsonObject{{"address", address}, {"gateway", true}}).toJson(QJsonDocument::Compact)
            << Qt::endl;
    else if (gateway)
        out << "unit id " << address << " (the baud rate is the gateway's)" << Qt::endl;
    else if (session.options().json)
        out << QJsonDocument(QJsonObject{{"address", address}, {"baud", baud}}).toJson(QJsonDocument::Compact)
            << Qt::endl;
    else
        out << "address " << address << ", " << baud << " baud" << Qt::endl;
    return kExitDone;
}
