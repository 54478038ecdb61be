/*
 * Runs diagnostic reads back to back through the session's engine and collects the timing of each
 * exchange. start() attaches the check to the Modbus master and raises the first read; step()
 * waits for the read's busy flag to clear and raises the next until the duration has passed on the
 * port's clock. In between, the master's callbacks append what they hear to the newest exchange,
 * which report() later analyses.
 */
#include "session/LineCheck.h"

#include "engine/OperationTable.h"
#include "link/LineTiming.h"
#include "link/PseudoTerminal.h"
#include "session/CurtainSession.h"

namespace {

constexpr engine::Op kCheckRead = engine::Op::DiagRead;

} // namespace

LineCheck::LineCheck(CurtainSession &session)
    : m_session(session)
{
}

LineCheck::~LineCheck() { detach(); }

// Clears the observer only while it is still this check, so one set by someone else stays. The
// destructor comes through here too, so the session must outlive the check.
void LineCheck::detach()
{
    modbus::ModbusMaster &master = m_session.engine().master();
    if (master.timingObserver() == this)
        master.setTimingObserver(nullptr);
}

// A serial port that does not carry line time counts as a network as well.
modbus::LineUnderTest LineCheck::lineNow() const
{
    const CSerialPort &port = m_session.port();
    return {.network = port.portKind() != serial::PortName::Kind::Serial || !port.carriesLineTime(),
            .noWire = serial::isPseudoTerminal(port.portName()),
            .baudRate = port.baudRate(),
            .bitsPerCharacter = modbus::characterBits(port.parity())};
}

bool LineCheck::start(long long durationUs)
{
    m_exchanges.clear();
    m_line = lineNow();
    m_durationUs = durationUs;
    m_finished = false;
    // Attached before the first read is raised, and after m_line is set, because requestWritten()
    // looks at m_line.network.
    m_session.engine().master().setTimingObserver(this);
    m_startedUs = m_session.port().clockUs();
    m_running = startRead();
    if (!m_running) {
        detach();
        m_finished = true;
    }
    return m_running;
}

bool LineCheck::startRead()
{
    engine::TransactionEngine &engine = m_session.engine();
    // The line must be claimed before the flags are touched; a refused claim leaves the state as
    // it was.
    if (!engine.claimLine(kCheckRead))
        return false;
    const engine::OperationRow &row = engine::Operations::row(kCheckRead);
    SharedState &st = m_session.state();
    st.*row.request = 1;
    st.*row.busy = 1;
    return true;
}

bool LineCheck::step()
{
    if (m_finished)
        return true;
    const engine::OperationRow &row = engine::Operations::row(kCheckRead);
    if (m_session.state().*row.busy)
        return false;
    // The port closes between two reads; its clock runs on.
    const bool timeUp = m_session.port().clockUs() - m_startedUs >= m_durationUs;
    // Time is looked at only between reads: with 10,000,000 us set, a read ending at 9,900,000 is
    // followed by one more, which runs to its end.
    if (timeUp || !startRead()) {
        detach();
        m_running = false;
        m_finished = true;
    }
    return m_finished;
}

// On a network only the round trip counts: from the request's writing.
void LineCheck::requestWritten(const modbus::Request &request, long long writtenUs, long long endUs)
{
    modbus::TimedExchange exchange;
    exchange.writtenUs = writtenUs;
    exchange.requestEndUs = m_line.network ? writtenUs : endUs;
    exchange.requestBytes = int(request.frame.size());
    exchange.replyBytes = request.replyLength();
    m_exchanges.push_back(std::move(exchange));
}

void LineCheck::chunkArrived(long long atUs, int bytes)
{
    // Bytes heard before the first request belong to no exchange and are dropped.
    if (!m_exchanges.empty())
        m_exchanges.back().chunks.push_back({atUs, bytes});
}

void LineCheck::echoDropped()
{
    if (!m_exchanges.empty())
        m_exchanges.back().echo = true;
}

void LineCheck::frameJudged(const modbus::Judgement &judgement)
{
    if (!m_exchanges.empty())
        m_exchanges.back().verdicts.push_back(judgement.verdict);
}

void LineCheck::replyMissed()
{
    if (!m_exchanges.empty())
        m_exchanges.back().missed = true;
}
