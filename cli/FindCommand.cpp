#include "cli/FindCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "link/PortName.h"
#include "model/Registers.h"
#include "pages/config/_6PNVersionInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <utility>

namespace {

// Progress: a line when the search moves to a baud rate, and one every
// kProgressStep addresses.
constexpr int kProgressStep = 50;
constexpr int kBaudRates = 3;

// What the line is: behind a gateway the line's baud rate is the gateway's
// setting, and one walk over the unit ids is the whole search; behind a
// network serial server the rate is the server's, and the rate chosen is
// only where the search started, which says nothing.
struct LineKind {
    explicit LineKind(const QString &port)
        : gateway(serial::PortName(port).isGateway())
        , network(!gateway && serial::PortName(port).isNetwork())
    {
    }
    bool gateway;
    bool network;
};

// Follows a running search: progress lines, and the walks it has made.
class SearchWatch {
public:
    SearchWatch(CliSession &session, QTextStream &err)
        : m_session(session)
        , m_err(err)
        , m_line(session.portName())
    {
    }
    // Runs the search until it ends, or until it has made every walk it
    // makes before giving up. True when it found a curtain.
    bool runSearch()
    {
        SharedState &st = m_session.st();
        AddressSearch &search = m_session.search();
        m_lastAddress = st.SearchAddress;
        m_session.runUntil(
            [&] {
                if (!st.busyAutoAddress)
                    return true;
                const int lastAddress = std::exchange(m_lastAddress, st.SearchAddress);
                // runUntil asks once more after the end: a walk is told once.
                if (search.passesDone() != m_passesTold) {
                    m_passesTold = search.passesDone();
                    if (m_passesTold >= search.passesToGiveUp()) {
                        m_gaveUp = true;
                        return true;
                    }
                    tellNextWalk(search);
                }
                if (st.SearchAddress != lastAddress && st.SearchAddress % kProgressStep == 0 && st.SearchAddress > 0)
                    m_err << "kestra-cli: ... " << (m_line.gateway ? "unit id " : "address ") << st.SearchAddress
                          << Qt::endl;
                return m_gaveUp;
            },
            24 * 60 * 60 * 1000);
        return !st.busyAutoAddress && m_session.search().found();
    }
    bool gaveUp() const { return m_gaveUp; }

private:
    // Every address is asked again once all rates are done: on a noisy
    // line an answer may have been lost.
    void tellNextWalk(const AddressSearch &search)
    {
        if (m_passesTold % kBaudRates == 0 && !m_line.network)
            m_err << "kestra-cli: round " << m_passesTold / kBaudRates + 1 << " of "
                  << search.passesToGiveUp() / kBaudRates << ": every address again, in case the line lost an answer"
                  << Qt::endl;
        if (!m_line.network && !m_line.gateway)
            m_err << "kestra-cli: searching at " << m_session.baudRate() << " baud" << Qt::endl;
    }

    CliSession &m_session;
    QTextStream &m_err;
    LineKind m_line;
    int m_lastAddress = 0;
    int m_passesTold = 0;
    bool m_gaveUp = false;
};

// Stops a search still running, as its button does, with the reason.
int stopSearch(CliSession &session, QTextStream &err, bool gaveUp)
{
    if (session.st().busyAutoAddress)
        session.search().onButton();
    const LineKind line(session.portName());
    const char *none = line.gateway   ? "no curtain answered at any unit id on "
                       : line.network ? "no curtain answered at any address on "
                                      : "no curtain answered at any address and baud rate on ";
    if (gaveUp)
        err << "kestra-cli: error: " << none << session.portName() << Qt::endl;
    else
        err << "kestra-cli: search stopped" << Qt::endl;
    return kExitNoAnswer;
}

// One curtain found on the line, read through a connect.
struct Curtain {
    int address = 0;
    int baud = 0;
    int beams = -1;                  // -1: the connect did not answer
    QString receiver, emitter, comm; // software/hardware versions
};

QString versions(std::int32_t word)
{
    return pages::_6PNVersionInfo::versionText(word >> 8) + QLatin1Char('/') +
           pages::_6PNVersionInfo::versionText(word);
}

Curtain readFound(CliSession &session)
{
    Curtain c;
    c.address = session.address();
    c.baud = session.baudRate();
    if (session.connectCurtain() != kExitDone)
        return c;
    const SharedState &st = session.st();
    c.beams = st.Block4000.dev(reg::ReceiverBeams);
    c.receiver = versions(st.Block4200.dev(reg::ReceiverVersions));
    c.emitter = versions(st.Block4200.dev(reg::EmitterVersions));
    c.comm = versions(st.Block4300.dev(reg::CommVersions));
    session.disconnect(); // nothing goes on the line
    return c;
}

void print(CliSession &session, const std::vector<Curtain> &found)
{
    QTextStream out(stdout);
    const LineKind line(session.portName());
    if (session.options().json) {
        QJsonArray list;
        for (const Curtain &c : found) {
            // Behind a server or a gateway the rate is theirs, as find says.
            QJsonObject o{{"address", c.address},
                          {"baud", line.gateway || line.network ? QJsonValue() : QJsonValue(c.baud)}};
            if (line.gateway)
                o.insert("gateway", true);
            if (c.beams >= 0) {
                o.insert("beams", c.beams);
                o.insert("versions", QJsonObject{{"receiver", c.receiver}, {"emitter", c.emitter}, {"comm", c.comm}});
            }
            list.append(o);
        }
        JsonOutput::print(out, list);
        return;
    }
    for (const Curtain &c : found) {
        out << "address " << c.address << ", " << c.baud << " baud";
        if (c.beams >= 0)
            out << ", " << c.beams << " beams, receiver " << c.receiver << ", emitter " << c.emitter << ", comm "
                << c.comm;
        else
            out << ", did not answer the connect";
        out << Qt::endl;
    }
}

// Every curtain on a multi-drop line: the search goes on after each one
// found, from the address after it at its rate, until it has made every walk
// it makes before giving up. A curtain found again in a later round is
// listed once.
int findAll(CliSession &session, QTextStream &err)
{
    SharedState &st = session.st();
    SearchWatch watch(session, err);
    std::vector<Curtain> found;
    int lastFound = 0;
    for (;;) {
        if (lastFound == 0)
            session.search().onButton();
        else
            session.search().resumeAfter(lastFound); // the next probe goes to the address after it
        if (!st.busyAutoAddress)
            return kExitNoAnswer; // the port did not open; the box said why
        if (!watch.runSearch()) {
            if (st.busyAutoAddress)
                session.search().onButton();
            if (!watch.gaveUp() && !session.interrupted())
                return kExitNoAnswer; // the port did not reopen at the next rate; its box said why
            break;
        }
        lastFound = session.address();
        const auto known = std::find_if(found.begin(), found.end(), [&](const Curtain &c) {
            return c.address == lastFound && c.baud == session.baudRate();
        });
        if (known != found.end())
            continue;
        found.push_back(readFound(session));
        err << "kestra-cli: found address " << found.back().address << " at " << found.back().baud << " baud"
            << Qt::endl;
    }
    if (found.empty()) {
        err << "kestra-cli: error: no curtain answered at any address and baud rate on " << session.portName()
            << Qt::endl;
        return kExitNoAnswer;
    }
    print(session, found);
    return kExitDone;
}

void printFound(CliSession &session, const LineKind &line)
{
    const int address = session.address();
    const int baud = session.baudRate();
    QTextStream out(stdout);
    const bool json = session.options().json;
    if (line.gateway && json)
        JsonOutput::print(out, QJsonObject{{"address", address}, {"baud", QJsonValue()}, {"gateway", true}});
    else if (line.gateway)
        out << "unit id " << address << " (the baud rate is the gateway's)" << Qt::endl;
    else if (json)
        JsonOutput::print(out,
                          QJsonObject{{"address", address}, {"baud", line.network ? QJsonValue() : QJsonValue(baud)}});
    else if (line.network)
        out << "address " << address << Qt::endl;
    else
        out << "address " << address << ", " << baud << " baud" << Qt::endl;
}

} // namespace

int FindCommand::run(CliSession &session)
{
    SharedState &st = session.st();
    QTextStream err(stderr);
    const LineKind line(session.portName());
    if (session.options().all) {
        err << "kestra-cli: searching every curtain on " << session.portName() << " from " << session.baudRate()
            << " baud" << Qt::endl;
        return findAll(session, err);
    }

    session.search().onButton();
    if (!st.busyAutoAddress)
        return kExitNoAnswer; // the port did not open; the box said why
    if (line.gateway)
        err << "kestra-cli: searching unit ids 1 to 247 through the gateway " << session.portName()
            << " (the baud rate is the gateway's setting)" << Qt::endl;
    else if (line.network)
        err << "kestra-cli: searching on " << session.portName() << " (the baud rate is the network server's)"
            << Qt::endl;
    else
        err << "kestra-cli: searching on " << session.portName() << " at " << session.baudRate() << " baud" << Qt::endl;

    // The search itself runs until a curtain answers; the command stops it
    // after all three rates (one walk through a gateway), or on Ctrl-C.
    SearchWatch watch(session, err);
    if (!watch.runSearch()) {
        // Ended without an answer and without a stop: the port did not
        // reopen at the next rate, and its box said why.
        if (!st.busyAutoAddress && !watch.gaveUp() && !session.interrupted())
            return kExitNoAnswer;
        return stopSearch(session, err, watch.gaveUp());
    }
    printFound(session, line);
    return kExitDone;
}
