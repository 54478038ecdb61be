/*
 * Ends the operations waiting on the line: it clears the block requests, closes the link, drops
 * the busy flags, then tells the host, logs and shows the boxes. Rows without endsByTimeOut keep
 * their flags.
 */
#include "engine/ReplyTimeout.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"

#include <vector>

namespace engine {

ReplyTimeout::ReplyTimeout(TransactionEngine &engine)
    : m_engine(engine)
{
}

void ReplyTimeout::run()
{
    SharedState &st = m_engine.state();
    st.busyLink = 0;
    st.clearBlockRequests();
    m_engine.CloseLink();

    std::vector<const OperationRow *> ended;
    for (const OperationRow &entry : Operations::all()) {
        if (!entry.endsByTimeOut || !(st.*entry.busy))
            continue;
        st.*entry.busy = 0;
        for (std::int32_t SharedState::*flag : entry.clearedByTimeOut)
            st.*flag = 0;
        ended.push_back(&entry);
    }
    // Runs after the loop above has cleared all the flags, so the host never hears of one ending
    // while another timed-out operation still looks busy.
    for (const OperationRow *entry : ended) {
        m_engine.host().operationEnded(entry->op, Ending::TimedOut);
        m_engine.log(entry->timeoutLog);
    }
    for (const OperationRow *entry : ended)
        if (entry->timeoutText)
            m_engine.box(QString::fromUtf8(entry->timeoutText), QString::fromUtf8(entry->timeoutCaption),
                         entry->timeoutIcon);
    m_engine.box(QStringLiteral("通讯超时\r\n请检查通讯参数设置"), QStringLiteral("连接"), tk::Icon::Warning);
    m_engine.host().replyTimedOut();
}

} // namespace engine
