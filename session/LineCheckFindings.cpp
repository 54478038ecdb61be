/*
 * Turns a finished check into the findings the front ends show, and stores the recommended tuning
 * through the session.
 */
#include "session/LineCheckFindings.h"

#include "link/Tick.h"
#include "session/CurtainSession.h"
#include "session/LineCheck.h"

#include <algorithm>
#include <cmath>

LineCheckFindings findingsOf(const LineCheck &check, CurtainSession &session)
{
    LineCheckFindings findings;
    findings.report = check.report();
    findings.port = session.lineChoice().portName();
    findings.baudRate = session.lineChoice().baudRate();
    // Rounded up to whole milliseconds, so the window is never understated: 20,100 us becomes 21
    // ms.
    const int probeWindowNowMs = int(std::ceil(double(session.engine().probeAllowanceUs()) / 1000.0));
    findings.recommended = modbus::recommendFor(findings.report, probeWindowNowMs);
    findings.context.device = findings.port;
#ifdef Q_OS_WIN
    findings.context.windows = true;
#endif
    findings.context.replyTimeoutMs = session.state().ReplyTimeoutTicks * kTickIntervalMs;
    findings.context.probeWindowNowMs = probeWindowNowMs;
    return findings;
}

std::optional<ProgramSettings::AdapterTuning> keepRecommendation(CurtainSession &session,
                                                                 const modbus::LineRecommendation &recommended)
{
    // A recommended window of 0 ms or less is kept as 1, and one beyond the longest allowed as
    // that limit.
    const ProgramSettings::AdapterTuning tuning{
        .fastPace = recommended.fastPace,
        .probeWindowMs = std::clamp(recommended.probeWindowMs, 1, ProgramSettings::kLongestProbeWindowMs)};
    if (!session.keepAdapterTuning(tuning))
        return std::nullopt;
    // The tuning as clamped, which can differ from the recommendation passed in.
    return tuning;
}
