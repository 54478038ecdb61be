#pragma once

#include "link/LineAnalysis.h"
#include "link/LineTimingObserver.h"

#include <vector>

class CurtainSession;

// The line check: for about ten seconds of line time it reads the
// diagnostics (the live blocks the 系统诊断 page reads) again and again,
// writing nothing, while the line's owner tells it when each request left
// and each chunk came, then analyses what it recorded. The session must be
// connected; the front end ticks it and calls step() after every tick.
class LineCheck final : private modbus::LineTimingObserver {
public:
    static constexpr long long kDefaultDurationUs = 10'000'000;

    explicit LineCheck(CurtainSession &session);
    ~LineCheck();
    LineCheck(const LineCheck &) = delete;
    LineCheck &operator=(const LineCheck &) = delete;

    // Starts the reads; false (said in a box) when another operation holds
    // the line.
    bool start(long long durationUs = kDefaultDurationUs);
    // Starts the next read once the last has ended; true when the check is
    // over (its time is up and the last read has ended, or the line could
    // not be had).
    bool step();
    bool finished() const { return m_finished; }

    const std::vector<modbus::TimedExchange> &exchanges() const { return m_exchanges; }
    // The line as the check started on it.
    const modbus::LineUnderTest &lineUnderTest() const { return m_line; }
    modbus::LineReport report() const { return modbus::analyseLine(m_line, m_exchanges); }

private:
    bool startRead();
    modbus::LineUnderTest lineNow() const;
    void detach();

    // modbus::LineTimingObserver
    void requestWritten(const modbus::Request &request, long long writtenUs, long long endUs) override;
    void chunkArrived(long long atUs, int bytes) override;
    void echoDropped() override;
    void frameJudged(const modbus::Judgement &judgement) override;
    void replyMissed() override;

    CurtainSession &m_session;
    std::vector<modbus::TimedExchange> m_exchanges;
    modbus::LineUnderTest m_line;
    long long m_startedUs = 0;
    long long m_durationUs = 0;
    bool m_running = false;
    bool m_finished = false;
};
