#include "engine/ReplyTimeout.h"

#include "engine/FrameLog.h"
#include "engine/TransactionEngine.h"
#include "model/SharedState.h"

#include <vector>

namespace engine {

ReplyTimeout::ReplyTimeout(TransactionEngine &engine)
    : m_engine(engine)
{
}

namespace {

QString parityName(char parity)
{
    switch (parity) {
    case 'o': return QStringLiteral("奇校验");
    case 'e': return QStringLiteral("偶校验");
    default: return QStringLiteral("无校验");
    }
}

} // namespace

// The serial settings write had been acknowledged (the curtain took the new
// settings and the port was reopened at them) when the read-back went
// unanswered: the curtain may well be there, and the panel already is.
QString ReplyTimeout::movedCurtainText() const
{
    const LinkSettings line = m_engine.host().linkSettings();
    return QStringLiteral("光栅已接受新的通讯参数，但在新参数下没有应答\r\n"
                          "光栅现在可能已在新参数下：地址 %1，波特率 %2，%3\r\n"
                          "请以这些参数重新连接；仍无应答时，请用【自动寻址】寻找光栅")
        .arg(m_engine.host().deviceAddress())
        .arg(line.baudRate)
        .arg(parityName(line.parity));
}

// Behind a gateway that answered for the curtain, the box names what the
// gateway said: the network is fine, the curtain's line is not. A curtain
// that answered from another address is named by the address it used.
QString ReplyTimeout::finalText() const
{
    const std::optional<std::uint8_t> gateway = m_engine.gatewayFailure();
    const QString text =
        gateway ? QStringLiteral("通讯超时\r\n网关报告：%1\r\n%2")
                      .arg(FrameLog::gatewayExceptionText(*gateway), FrameLog::gatewayFailureCause(*gateway))
                : QStringLiteral("通讯超时\r\n请检查通讯参数设置");
    const std::optional<int> foreign = m_engine.foreignAddress();
    if (!foreign)
        return text;
    return QStringLiteral("%1\r\n光栅以地址 %2 应答，请检查地址设置").arg(text).arg(*foreign);
}

void ReplyTimeout::run()
{
    SharedState &st = m_engine.state();
    const bool commSettingsTaken = st.busyCommWrite && st.stageCommWrite >= CommWriteStage::ReopenAtNewSettings;
    st.busyLink = 0;
    st.clearBlockRequests();
    m_engine.CloseLink();

    std::vector<const OperationRow *> ended;
    for (const OperationRow &entry : Operations::all()) {
        if (!entry.endsByTimeOut || !(st.*entry.busy))
            continue;
        st.*entry.busy = 0;
        for (std::int32_t SharedState::*flag : entry.clearedByTimeOut)
            if (flag)
                st.*flag = 0;
        ended.push_back(&entry);
    }
    for (const OperationRow *entry : ended) {
        m_engine.endOperation(entry->op, Ending::TimedOut);
        m_engine.log(entry->timeoutLog);
    }
    for (const OperationRow *entry : ended)
        if (entry->op == Op::CommWrite && commSettingsTaken)
            m_engine.box(movedCurtainText(), QString::fromUtf8(entry->timeoutCaption), entry->timeoutIcon);
        else if (entry->timeoutText)
            m_engine.box(QString::fromUtf8(entry->timeoutText), QString::fromUtf8(entry->timeoutCaption),
                         entry->timeoutIcon);
    m_engine.box(finalText(), QStringLiteral("连接"), tk::Icon::Warning);
    m_engine.host().replyTimedOut();
}

} // namespace engine
