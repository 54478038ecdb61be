#include "cli/FindCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "pages/config/_6PNVersionInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <utility>

namespace {

// Progress: a line when the search moves to a baud rate, and one every
// kProgressStep addresses.
constexpr int kProgressStep = 50;
constexpr int kBaudRates = 3;

// Follows a running search: progress lines, and the count of baud switches.
class SearchWatch {
public:
    SearchWatch(CliSession &session, QTextStream &err)
        : m_session(session)
        , m_err(err)
    {
    }
    // Runs the search until it ends, or until it has gone once through
    // every rate since the watch began. True when it found a curtain.
    bool runSearch()
    {
        SharedState &st = m_session.st();
        m_lastAddress = st.SearchAddress;
        m_session.runUntil(
            [&] {
                if (!st.busyAutoAddress)
                    return true;
                // runUntil asks once more after the end: a switch is
                // counted once.
                const bool switched = st.SearchAddress < m_lastAddress && st.waitBaudSwitch > 0;
                const int lastAddress = std::exchange(m_lastAddress, st.SearchAddress);
                if (switched) {
                    if (++m_switches == kBaudRates) {
                        m_gaveUp = true;
                        return true;
                    }
                    m_err << "kestra-cli: searching at " << m_session.dlg().panel().baudRate() << " baud" << Qt::endl;
                }
                if (st.SearchAddress != lastAddress && st.SearchAddress % kProgressStep == 0 && st.SearchAddress > 0)
                    m_err << "kestra-cli: ... address " << st.SearchAddress << Qt::endl;
                return m_gaveUp;
            },
            24 * 60 * 60 * 1000);
        return !st.busyAutoAddress;
    }
    bool gaveUp() const { return m_gaveUp; }

private:
    CliSession &m_session;
    QTextStream &m_err;
    int m_lastAddress = 0;
    int m_switches = 0;
    bool m_gaveUp = false;
};

// Presses 停止寻找 on a search still running, with the reason.
int stopSearch(CliSession &session, QTextStream &err, bool gaveUp)
{
    session.dlg().userClick(IDC_AUTO_ADDRESS);
    err << "kestra-cli: " << (gaveUp ? "no curtain answered at any address and baud rate" : "search stopped")
        << Qt::endl;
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
    c.address = session.dlg().panel().address();
    c.baud = session.dlg().panel().baudRate();
    if (session.connect() != kExitDone)
        return c;
    const SharedState &st = session.st();
    c.beams = st.Block4000.dev(0x4002);
    c.receiver = versions(st.Block4200.dev(0x4206));
    c.emitter = versions(st.Block4200.dev(0x420D));
    c.comm = versions(st.Block4300.dev(0x4306));
    session.dlg().userClick(IDC_CONNECT); // disconnect: nothing goes on the line
    return c;
}

void print(CliSession &session, const std::vector<Curtain> &found)
{
    QTextStream out(stdout);
    if (session.options().json) {
        QJsonArray list;
        for (const Curtain &c : found) {
            QJsonObject o{{"address", c.address}, {"baud", c.baud}};
            if (c.beams >= 0) {
                o.insert("beams", c.beams);
                o.insert("versions", QJsonObject{{"receiver", c.receiver}, {"emitter", c.emitter}, {"comm", c.comm}});
            }
            list.append(o);
        }
        out << QJsonDocument(list).toJson(QJsonDocument::Compact) << Qt::endl;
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
// found, from the address after it at its rate, until all three rates have
// been gone through once.
int findAll(CliSession &session, QTextStream &err)
{
    SharedState &st = session.st();
    SearchWatch watch(session, err);
    std::vector<Curtain> found;
    int resumeAfter = 0;
    for (;;) {
        const std::size_t before = session.ui().boxes().size();
        session.dlg().userClick(IDC_AUTO_ADDRESS);
        if (!st.busyAutoAddress)
            return kExitNoAnswer;       // the port did not open; the box said why
        st.SearchAddress = resumeAfter; // the next probe goes to the address after it
        if (!watch.runSearch()) {
            session.dlg().userClick(IDC_AUTO_ADDRESS);
            break;
        }
        if (session.ui().errorShown(before))
            return kExitNoAnswer;
        found.push_back(readFound(session));
        err << "kestra-cli: found address " << found.back().address << " at " << found.back().baud << " baud"
            << Qt::endl;
        resumeAfter = found.back().address;
    }
    if (found.empty()) {
        err << "kestra-cli: no curtain answered at any address and baud rate" << Qt::endl;
        return kExitNoAnswer;
    }
    print(session, found);
    return kExitDone;
}

} // namespace

int FindCommand::run(CliSession &session)
{
    SharedState &st = session.st();
    ConnectionPanel &panel = session.dlg().panel();
    QTextStream err(stderr);
    if (session.options().all) {
        err << "kestra-cli: searching every curtain on " << panel.selectedPortName() << " from " << panel.baudRate()
            << " baud" << Qt::endl;
        return findAll(session, err);
    }
    const std::size_t before = session.ui().boxes().size();

    session.dlg().userClick(IDC_AUTO_ADDRESS);
    if (!st.busyAutoAddress)
        return kExitNoAnswer;  // the port did not open; the box said why
    err << "kestra-cli: searching on " << panel.selectedPortName() << " at " << panel.baudRate() << " baud"
        << Qt::endl;

    // The search itself runs until a curtain answers; the command stops it
    // after all three rates, or on Ctrl-C.
    SearchWatch watch(session, err);
    if (!watch.runSearch())
        return stopSearch(session, err, watch.gaveUp());
    if (session.ui().errorShown(before))
        return kExitNoAnswer;

    const int address = panel.address();
    const int baud = panel.baudRate();
    QTextStream out(stdout);
    if (session.options().json)
        out << QJsonDocument(QJsonObject{{"address", address}, {"baud", baud}}).toJson(QJsonDocument::Compact)
            << Qt::endl;
    else
        out << "address " << address << ", " << baud << " baud" << Qt::endl;
    return kExitDone;
}
