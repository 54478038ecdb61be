#pragma once

#include "engine/Operations.h"
#include "engine/WriteOutcome.h"
#include "model/BlockId.h"

#include <optional>

namespace engine {

// How an operation ended, as its end is told: whoever acts on the result
// (a page, the parameter file, kestra-cli's exit code) takes it from here.
struct OperationOutcome {
    Op op;
    Ending ending;
    // How a verified write ended; none for an operation that writes
    // nothing, and for a write whose end says nothing of what the curtain
    // holds (the reply time-out ended it, or the port did not reopen).
    std::optional<WriteOutcome> write;
    // The blocks stored while the operation ran.
    BlockSet read;
};

} // namespace engine
