/*
 * Finds who holds the serial line by scanning the table for a set busy flag in SharedState;
 * nothing is cached, so the answer follows the flags.
 */
#include "engine/Operations.h"

#include "engine/OperationTable.h"
#include "model/SharedState.h"

namespace engine {

const std::array<OperationRow, kOpCount> &Operations::all() { return kOperationTable; }

const OperationRow &Operations::row(Op op) { return all()[std::size_t(op)]; }

std::optional<Op> Operations::holder(const SharedState &st)
{
    // With two flags set, the earlier row wins.
    for (const OperationRow &s : all())
        if (st.*s.busy)
            return s.op;
    return std::nullopt;
}

std::optional<Op> Operations::otherHolder(const SharedState &st, Op op)
{
    const bool calibrationIdle = st.busyCalibration && st.inCalibrationMode &&
                                 st.stageCalibration == CalibrationStage::Calibrating && !st.busyLivePoll;
    for (const OperationRow &s : all()) {
        if (s.op == op || !(st.*s.busy))
            continue;
        // Skipped rather than ending the scan: a later row's busy flag still blocks the mask
        // write.
        if (op == Op::MaskApply && s.op == Op::Calibration && calibrationIdle)
            continue;
        return s.op;
    }
    return std::nullopt;
}

} // namespace engine
