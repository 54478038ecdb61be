#include "engine/ProbeWindow.h"

#include "link/LineTiming.h"

#include <algorithm>

namespace engine {

namespace {

long long charactersUs(const ProbeLine &line, int characters)
{
    return modbus::characterTimeUs(line.baudRate, modbus::characterBits(line.parity), characters);
}

// Through an adapter nobody has measured: its latency timer may hold the
// first character back; the gap lets a character that has just begun end.
ProbeWindow unmeasuredAdapterWindow(const ProbeLine &line)
{
    ProbeWindow window;
    window.allowanceUs = charactersUs(line, 1) + kLongestResponseDelayUs +
                         modbus::interFrameGapUs(line.baudRate, modbus::characterBits(line.parity));
    window.windowUs = charactersUs(line, kProbeRequestLength) + window.allowanceUs;
    return window;
}

// A pseudo-terminal's far side answers as a curtain on the wire would,
// counted from the writing.
ProbeWindow lineBoundWindow(const ProbeLine &line)
{
    ProbeWindow window;
    window.fromWriting = true;
    window.allowanceUs = charactersUs(line, kProbeRequestLength) + kCurtainReplyDelayUs +
                         charactersUs(line, kProbeAnswerLength) + kProbeMarginUs;
    window.windowUs = window.allowanceUs;
    return window;
}

} // namespace

ProbeWindow probeWindowFor(const ProbeLine &line)
{
    if (line.tunedAllowanceUs > 0) {
        ProbeWindow window;
        window.allowanceUs = line.tunedAllowanceUs;
        window.fromWriting = line.pseudoTerminal;
        window.windowUs = (window.fromWriting ? 0 : charactersUs(line, kProbeRequestLength)) + window.allowanceUs;
        return window;
    }
    if (line.kind == ProbeLine::Kind::NoAdapter)
        return lineBoundWindow(line);
    return unmeasuredAdapterWindow(line);
}

long long lastProbeWindowUs(const ProbeLine &line)
{
    if (line.kind == ProbeLine::Kind::Gateway)
        return 0;
    return std::max(probeWindowFor(line).windowUs, unmeasuredAdapterWindow(line).windowUs);
}

} // namespace engine
