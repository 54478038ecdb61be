/*
 * Chooses the block read for a poll slot and passes it to the engine. The blocks are tried by rank
 * and the first one requested ends the search, so the rest wait with their flags still set.
 */
#include "link/ReadDispatcher.h"

#include "app/DailyLog.h"
#include "link/BlockTable.h"
#include "link/TransactionEngine.h"
#include "model/SharedState.h"

ReadDispatcher::ReadDispatcher(TransactionEngine &engine, SharedState &st, DailyLog &log)
    : m_engine(engine)
    , m_st(st)
    , m_log(log)
{
}

// Block4100 outranks Block4000, and live polling requests Block4100 each
// time it reads Block4000: so live polling alternates the two blocks in
// successive slots.
bool ReadDispatcher::dispatch()
{
    for (int start : {0x3000, 0x3200, 0x3100, 0x4100})
        if (sendIfRequested(start))
            return true;
    if (m_st.reqBlock4000Read || m_st.busyLivePoll) {
        if (m_st.busyLivePoll)
            m_st.reqBlock4100Read = 1;
        m_st.gotBlock4000 = 0;
        send(*BlockTable::find(0x4000));
        return true;
    }
    // Not reached while busyLivePoll is set, because the branch above then returns: these two
    // blocks wait until live polling ends.
    for (int start : {0x4200, 0x4300})
        if (sendIfRequested(start))
            return true;
    return false;
}

bool ReadDispatcher::sendIfRequested(int start)
{
    // Each start given here needs an entry in BlockTable, since the result is dereferenced at
    // once.
    const BlockSpec &block = *BlockTable::find(start);
    if (!(m_st.*block.request))
        return false;
    send(block);
    return true;
}

void ReadDispatcher::send(const BlockSpec &block)
{
    m_log.LogLine(QString::fromUtf8(block.label));
    m_engine.sendRead(block.function, block.start, block.count);
}
