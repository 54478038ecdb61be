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
    QTextStream err(stderr);
    // Behind a gateway the line's baud rate is the gateway's setting: one
    // walk over the unit ids is the whole search. Behind a network serial
    // server the rate is the server's: the rate chosen is only where the
    // search started, and says nothing.
    const bool gateway = serial::TcpSerialBackend::isGateway(session.portName());
    const bool network = !gateway && serial::TcpSerialBackend::handles(session.portName());
    const int passes = gateway ? 1 : kBaudRates;

    session.search().OnButton();
    if (!st.busyAutoAddress)
        return kExitNoAnswer;  // the port did not open; the box said why
    if (gateway)
        err << "kestra-cli: searching unit ids 1 to 247 through the gateway " << session.portName()
            << " (the baud rate is the gateway's setting)" << Qt::endl;
    else if (network)
        err << "kestra-cli: searching on " << session.portName() << " (the baud rate is the network server's)"
            << Qt::endl;
    else
        err << "kestra-cli: searching on " << session.portName() << " at " << session.baudRate() << " baud"
            << Qt::endl;

    int lastAddress = 0;
    int switches = 0;
    bool gaveUp = false;
    // The search itself runs until a curtain answers; the command stops it
    // after all three rates (one walk through a gateway), or on Ctrl-C.
    session.runUntil(
        [&] {
            if (!st.busyAutoAddress)
                return true;
            if (st.SearchAddress < lastAddress && st.waitBaudSwitch > 0) {
                if (++switches == passes) {
                    gaveUp = true;
                    return true;
                }
                if (!network)
                    err << "kestra-cli: searching at " << session.baudRate() << " baud" << Qt::endl;
            }
            if (st.SearchAddress != lastAddress && st.SearchAddress % kProgressStep == 0 && st.SearchAddress > 0)
                err << "kestra-cli: ... " << (gateway ? "unit id " : "address ") << st.SearchAddress << Qt::endl;
            lastAddress = st.SearchAddress;
            return false;
        },
        24 * 60 * 60 * 1000);

    if (st.busyAutoAddress) {
        session.search().OnButton(); // stop, as the button does
        const char *none =
            gateway ? "no curtain answered at any unit id" : "no curtain answered at any address and baud rate";
        err << "kestra-cli: " << (gaveUp ? none : "search stopped") << Qt::endl;
        return kExitNoAnswer;
    }
    // Ended without an answer: the port did not reopen at the next rate,
    // and its box said why.
    if (!session.found())
        return kExitNoAnswer;

    const int address = session.address();
    const int baud = session.baudRate();
    QTextStream out(stdout);
    const bool json = session.options().json;
    if (gateway && json)
        out << QJsonDocument(QJsonObject{{"address", address}, {"gateway", true}}).toJson(QJsonDocument::Compact)
            << Qt::endl;
    else if (gateway)
        out << "unit id " << address << " (the baud rate is the gateway's)" << Qt::endl;
    else if (json)
        out << QJsonDocument(QJsonObject{{"address", address}, {"baud", network ? QJsonValue() : QJsonValue(baud)}})
                   .toJson(QJsonDocument::Compact)
            << Qt::endl;
    else if (network)
        out << "address " << address << Qt::endl;
    else
        out << "address " << address << ", " << baud << " baud" << Qt::endl;
    return kExitDone;
}
