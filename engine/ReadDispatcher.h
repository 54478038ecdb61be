#pragma once

#include "model/BlockId.h"

namespace engine {

class TransactionEngine;

// Sends at most one block read per poll slot, the first requested in this
// order: Block3000, 3200, 3100, 4100, 4000 (also while live polling), 4200,
// 4300. Requests are cleared only when their reply is stored, so a lost
// reply is simply asked for again in the next slot.
class ReadDispatcher {
public:
    explicit ReadDispatcher(TransactionEngine &engine);

    // True when a read went out.
    bool dispatch();

private:
    bool sendIfRequested(BlockId block);
    void send(BlockId block);

    TransactionEngine &m_engine;
};

} // namespace engine
