#pragma once

// The ends of the operations as the window was told them, with their
// outcomes: a test reads how an operation ended from what its end carried.

#include "engine/OperationOutcome.h"
#include "pages/WindowExtension.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

class EndedOperations : public WindowExtension {
public:
    bool onMenu(int) override { return false; }
    void operationEnded(const engine::OperationOutcome &outcome) override { all.push_back(outcome); }

    // The last end of `op`; a failure when it never ended.
    std::optional<engine::OperationOutcome> last(engine::Op op) const
    {
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->op == op)
                return *it;
        ADD_FAILURE() << "operation " << int(op) << " never ended";
        return std::nullopt;
    }
    // What the last end of the write `op` said of the curtain.
    std::optional<engine::WriteOutcome> writeOutcome(engine::Op op) const
    {
        const std::optional<engine::OperationOutcome> ended = last(op);
        return ended ? ended->write : std::nullopt;
    }

    std::vector<engine::OperationOutcome> all;
};
