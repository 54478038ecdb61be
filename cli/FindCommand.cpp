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

    session.search().OnButton();
    if (!st.busyAutoAddress)
        return kExitNoAnswer;  // the port did not open; the box said why
    // Behind a network serial server the line's rate is the server's: the
    // baud rate chosen is only where the search started, and says nothing.
    const bool network = serial::TcpSerialBackend::handles(session.portName());
    err << "kestra-cli: searching on " << session.portName();
    if (network)
        err << " (the baud rate is the network server's)" << Qt::endl;
    else
        err << " at " << session.baudRate() << " baud" << Qt::endl;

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
                    err << "kestra-cli: searching at " << session.baudRate() << " baud" << Qt::endl;
            }
            if (st.SearchAddress != lastAddress && st.SearchAddress % kProgressStep == 0 && st.SearchAddress > 0)
                err << "kestra-cli: ... address " << st.SearchAddress << Qt::endl;
            lastAddress = st.SearchAddress;
            return false;
        },
        24 * 60 * 60 * 1000);

    if (st.busyAutoAddress) {
        session.search().OnButton(); // stop, as the button does
        err << "kestra-cli: " << (gaveUp ? "no curtain answered at any address and baud rate" : "search stopped")
            << Qt::endl;
        return kExitNoAnswer;
    }
    // Ended without an answer: the port did not reopen at the next rate,
    // and its box said why.
    if (!session.found())
        return kExitNoAnswer;

    const int address = session.address();
    const int baud = session.baudRate();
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
