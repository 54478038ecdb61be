#pragma once

namespace engine {

// How long a probe of the auto-address search waits at the fast pace for
// the first byte of an answer. A silent address costs its whole window, so
// the window is as short as the line allows: once the first byte of an
// answer has come, the master hears the reply out however long it takes,
// and an answer that comes after the window is chased by the search.

// A curtain's own time from the end of a request to the first byte of its
// answer.
inline constexpr int kCurtainReplyDelayUs = 4'000;
// How long a USB serial adapter may hold a short reply back: its default
// latency timer.
inline constexpr int kAdapterHoldUs = 16'000;
// The longest from the end of a request to the first byte of its answer
// reaching the program through an adapter nobody has measured.
inline constexpr int kLongestResponseDelayUs = kCurtainReplyDelayUs + kAdapterHoldUs;
// Left for the program's own timers and for the far side's scheduling where
// no adapter stands between (a pseudo-terminal's simulator).
inline constexpr int kProbeMarginUs = 1'000;
// The probe's request and a whole answer to it, in characters.
inline constexpr int kProbeRequestLength = 8;
inline constexpr int kProbeAnswerLength = 7;

// The line a probe goes out on, as far as its window depends on it.
struct ProbeLine {
    enum class Kind {
        // A serial port through an adapter whose latency timer may hold the
        // answer back.
        Adapter,
        // No adapter on the program's side: a pseudo-terminal (a request is
        // there as soon as it is written).
        NoAdapter,
        // A Modbus TCP gateway: it answers every request itself, in its own
        // time.
        Gateway,
    };
    Kind kind = Kind::Adapter;
    int baudRate = 19200;
    char parity = 'n';
    // What the line check measured and kept for the adapter in use (0: none);
    // counted from the writing on a pseudo-terminal, else from the request's
    // end on the wire.
    long long tunedAllowanceUs = 0;
    bool pseudoTerminal = false;
};

struct ProbeWindow {
    // What is allowed for the first byte of the answer to reach the
    // program, from the request's end on the wire, or from its writing.
    long long allowanceUs = 0;
    bool fromWriting = false;
    // The whole window, from the writing, in line time.
    long long windowUs = 0;
};

// The window of a probe on `line`:
// - a tuned adapter: the request, then what the line check measured;
// - no adapter between (a pseudo-terminal), and nothing measured: the line's own minimum, the request and the whole
//   answer at the baud rate, the curtain's reply delay and a small margin;
// - any other line: the request, the longest response delay through an
//   adapter, one character and the inter-frame gap.
ProbeWindow probeWindowFor(const ProbeLine &line);

// The last probe at a rate has no next probe in whose window a late answer
// could still be heard: it waits at least as long as an adapter nobody has
// measured may hold an answer back. Behind a gateway, whose answer comes
// after its own retries on its line, it waits ProbeIntervalTicks (0 here).
long long lastProbeWindowUs(const ProbeLine &line);

} // namespace engine
