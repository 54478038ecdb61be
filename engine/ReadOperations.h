#pragma once

#include "engine/Operations.h"

struct SharedState;

namespace engine {

class TransactionEngine;

// The page reads: each page's read button sets a request and a busy flag;
// in a poll slot the engine starts the read (log line, OpenLink, block
// requests, the page told); once every block it asked for has been stored
// it lets go of the line and tells the page, which refreshes itself. Each
// read is its row of the operations table.
class ReadOperations {
public:
    explicit ReadOperations(TransactionEngine &engine);

    // Poll slot: starts the page read of `row` when its request flag is set.
    void start(const OperationRow &row);
    // After every stored read reply: finishes each busy read whose blocks
    // have all been stored.
    void completeFinished();

private:
    bool blocksStored(const OperationRow &row) const;

    TransactionEngine &m_engine;
    SharedState &m_st;
};

} // namespace engine
