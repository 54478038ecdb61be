#include "engine/ReadDispatcher.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"

namespace engine {

ReadDispatcher::ReadDispatcher(TransactionEngine &engine)
    : m_engine(engine)
{
}

// Block4100 outranks Block4000, and live polling requests Block4100 each
// time it reads Block4000: so live polling alternates the two blocks in
// successive slots.
bool ReadDispatcher::dispatch()
{
    SharedState &st = m_engine.state();
    for (BlockId block : {BlockId::Block3000, BlockId::Block3200, BlockId::Block3100, BlockId::Block4100})
        if (sendIfRequested(block))
            return true;
    if (st.reqBlock4000Read || st.busyLivePoll) {
        if (st.busyLivePoll)
            st.reqBlock4100Read = 1;
        st.gotBlock4000 = 0;
        send(BlockId::Block4000);
        return true;
    }
    for (BlockId block : {BlockId::Block4200, BlockId::Block4300})
        if (sendIfRequested(block))
            return true;
    return false;
}

bool ReadDispatcher::sendIfRequested(BlockId block)
{
    if (!(m_engine.state().*blockRow(block).readRequest))
        return false;
    send(block);
    return true;
}

void ReadDispatcher::send(BlockId block)
{
    const RegisterBlockRow &row = blockRow(block);
    m_engine.host().holdTraffic(QString::fromUtf8(row.readLog));
    m_engine.sendRead(row.readFunction, row.start, row.count);
}

} // namespace engine
