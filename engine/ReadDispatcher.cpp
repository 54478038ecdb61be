#include "engine/ReadDispatcher.h"

#include "engine/BlockTable.h"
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
    for (int start : {0x3000, 0x3200, 0x3100, 0x4100})
        if (sendIfRequested(start))
            return true;
    if (st.reqBlock4000Read || st.busyLivePoll) {
        if (st.busyLivePoll)
            st.reqBlock4100Read = 1;
        st.gotBlock4000 = 0;
        send(*BlockTable::find(0x4000));
        return true;
    }
    for (int start : {0x4200, 0x4300})
        if (sendIfRequested(start))
            return true;
    return false;
}

bool ReadDispatcher::sendIfRequested(int start)
{
    const BlockSpec &block = *BlockTable::find(start);
    if (!(m_engine.state().*block.request))
        return false;
    send(block);
    return true;
}

void ReadDispatcher::send(const BlockSpec &block)
{
    m_engine.host().LogTraffic(QString::fromUtf8(block.label));
    m_engine.sendRead(block.function, block.start, block.count);
}

} // namespace engine
