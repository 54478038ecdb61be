#pragma once

#include "model/BlockId.h"
#include "model/Stages.h"
#include "toolkit/UiServices.h"

#include <array>
#include <cstdint>
#include <optional>

struct SharedState;

namespace engine {

// Every operation that uses the serial line, in the order of the
// operations table: the order in which a poll slot steps them and the reply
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
constexpr int kOpCount = int(Op::AutoAddress) + 1;

// How an operation ended.
enum class Ending {
    Completed, // it ran to its end (its own result box, if any, follows)
    TimedOut,  // the reply time-out ended it
    Abandoned, // it never got the line: the port did not open, or the curtain refused a write
};

// How the engine runs an operation.
enum class OpKind : std::uint8_t {
    Sequence,   // connect and read-all: every block read, ended by the Block4300 reply
    Search,     // the auto-address search: its host steps it on every tick
    PageRead,   // a page's read: its blocks requested, ended once all are stored
    RangeWrite, // a verified write of a range of Block3000
    Procedure,  // a page's own stage machine, stepped in every poll slot
};

// What the engine knows of each operation: how it runs, its flags, what a
// refusal calls it, what it reads or writes, and how the reply time-out
// ends it.
struct OperationRow {
    Op op;
    OpKind kind;
    const char *name; // "自动采样": named when another command must wait for it; a page read's log line
    std::int32_t SharedState::*busy;
    std::int32_t SharedState::*request = nullptr; // none where a button starts it at once
    bool writes = false;                          // writes to the curtain: refused during a replay
    BlockSet reads{};                             // the blocks a page read asks for
    // A range write: its stage and the slots of Block3000 it writes.
    WriteStage SharedState::*writeStage = nullptr;
    int firstSlot = -1;
    int lastSlot = -1;
    bool endsByTimeOut = true;         // the auto-address search runs without the reply time-out
    const char *timeoutLog = nullptr;  // the log line of its time-out
    const char *timeoutText = nullptr; // its own box at the time-out, or nullptr
    const char *timeoutCaption = nullptr;
    tk::Icon timeoutIcon = tk::Icon::None;
    std::array<std::int32_t SharedState::*, 3> clearedByTimeOut{}; // further flags the time-out drops
};

class Operations {
public:
    // Every operation, in the table's order.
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
