#pragma once

// The engine's counts on a line, in ticks: the poll slot, the reply
// time-out and the wait for an answer to a probe of the search. An IrDA
// adapter answers slowly, so its line is polled and probed less often.
struct LinePace {
    int pollIntervalTicks;
    int replyTimeoutTicks;
    int probeIntervalTicks;
    bool operator==(const LinePace &) const = default;
};

inline constexpr LinePace kSerialLinePace{30, 500, 30};
inline constexpr LinePace kIrdaLinePace{50, 500, 50};
