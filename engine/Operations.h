#pragma once

#include "toolkit/UiServices.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct SharedState;

namespace engine {

// Every operation that uses the serial line, in the order in which the reply
// time-out ends them.
enum class Op {
    Connect,
    ReadAll,
    Sampling,
    MaskApply,
    Calibration,
    DiagRead,
    VersionRead,
    CommRead,
    CommWrite,
    SystemRead,
    SystemWrite,
    AnalogRead,
    AnalogWrite,
    DiscreteRead,
    DiscreteWrite,
    WriteAll,
    AutoAddress,
};
constexpr int kOpCount = 17;

// How an operation ended.
enum class Ending {
    Completed, // it ran to its end (its own result box, if any, follows)
    TimedOut,  // the reply time-out ended it
    Abandoned, // it never got the line: the port did not open, or the curtain refused a write
};

// What the engine knows of each operation: the flag that says it runs, what
// a refusal calls it, and how the reply time-out ends it.
struct OperationRow {
    Op op;
    std::int32_t SharedState::*busy;
    const char *name;        // "自动采样": named when another command must wait for it
    bool endsByTimeOut;      // the auto-address search runs without the reply time-out
    const char *timeoutLog;  // the log line of its time-out
    const char *timeoutText; // its own box at the time-out, or nullptr
    const char *timeoutCaption;
    tk::Icon timeoutIcon;
    std::vector<std::int32_t SharedState::*> clearedByTimeOut; // further flags the time-out drops
};

class Operations {
public:
    // Every operation, in the time-out's order.
    static const std::array<OperationRow, kOpCount> &all();
    static const OperationRow &row(Op op);

    // The operation that holds the line now, if any.
    static std::optional<Op> holder(const SharedState &st);
    // True when an operation other than `op` holds the line. A mask write
    // may run inside a calibration while its live view is off: the
    // calibration then awaits nothing and lends it the open port.
    static std::optional<Op> otherHolder(const SharedState &st, Op op);
};

} // namespace engine
