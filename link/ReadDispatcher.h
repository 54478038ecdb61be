#pragma once

class TransactionEngine;
class DailyLog;
struct BlockSpec;
struct SharedState;

// Sends at most one block read per poll slot, the first requested in this
// order: Block3000, 3200, 3100, 4100, 4000 (also while live polling), 4200,
// 4300. Requests are cleared only when their reply is stored, so a lost
// reply is simply asked for again in the next slot.
class ReadDispatcher {
public:
    ReadDispatcher(TransactionEngine &engine, SharedState &st, DailyLog &log);

    // True when a read went out.
    bool dispatch();

private:
    bool sendIfRequested(int start);
    void send(const BlockSpec &block);

    TransactionEngine &m_engine;
    SharedState &m_st;
    DailyLog &m_log;
};
