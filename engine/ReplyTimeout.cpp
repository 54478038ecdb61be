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

    std::vector<const OperationSpec *> ended;
    for (const OperationSpec &spec : Operations::all()) {
        if (!spec.endsByTimeOut || !(st.*spec.busy))
            continue;
        st.*spec.busy = 0;
        for (std::int32_t SharedState::*flag : spec.clearedByTimeOut)
            st.*flag = 0;
        ended.push_back(&spec);
    }
    for (const OperationSpec *spec : ended) {
        m_engine.host().operationEnded(spec->op, Ending::TimedOut);
        m_engine.log(spec->timeoutLog);
    }
    for (const OperationSpec *spec : ended)
        if (spec->timeoutText)
            m_engine.box(QString::fromUtf8(spec->timeoutText), QString::fromUtf8(spec->timeoutCaption),
                         spec->timeoutIcon);
    m_engine.box(QStringLiteral("通讯超时\r\n请检查通讯参数设置"), QStringLiteral("连接"), tk::Icon::Warning);
}

} // namespace engine
