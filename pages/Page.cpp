/*
 * Carries a page's read from its button to the refreshed controls. requestRead claims the line and
 * raises flags in the shared state; the engine's start and end notices then lock and unlock the
 * read button. Until setReadOperation has run, requests and notices do nothing.
 */
#include "pages/Page.h"

#include "engine/ConnectFirst.h"
#include "engine/TransactionEngine.h"
#include "model/SharedState.h"
#include "toolkit/UiServices.h"

Page::Page(int templateId, PageHost &host)
    : tk::Dialog(templateId, host.pageUi())
    , m_host(host)
{
    setVisible(false);
}

SharedState &Page::st() const { return m_host.state(); }
DailyLog &Page::log() const { return m_host.log(); }
engine::TransactionEngine &Page::engine() const { return m_host.engine(); }

void Page::setReadOperation(engine::Op op, int readButton)
{
    m_readOp = op;
    m_readButton = readButton;
}

void Page::onOperationStarted(engine::Op op)
{
    if (op == m_readOp)
        ctl(m_readButton).setEnabled(false);
}

void Page::onOperationEnded(const engine::OperationOutcome &outcome)
{
    if (outcome.op != m_readOp)
        return;
    // Every ending of the read unlocks the button, but only a completed one reloads the controls;
    // otherwise they keep what they show.
    ctl(m_readButton).setEnabled(true);
    if (outcome.ending == engine::Ending::Completed)
        RefreshPage();
}

bool Page::refuseUnconnected()
{
    // The offline check comes first and short-circuits, so its box is not followed by the
    // connection warning.
    return refuseOffline(st(), ui()) || engine::refuseUnconnected(st(), ui(), QStringLiteral("连接"));
}

bool Page::refuseOffline(const SharedState &st, tk::UiServices &ui)
{
    if (!st.offline)
        return false;
    ui.messageBox(
        QStringLiteral("页面显示的是离线打开的参数文件，没有连接光栅：\r\n不能读写光栅，没有发送任何数据。\r\n"
                       "请用“保存参数”保存到文件；连接光栅后可用“导入参数”下载。"),
        QStringLiteral("离线"), tk::Icon::Warning, tk::Buttons::Ok);
    return true;
}

void Page::requestRead()
{
    // A refused claim returns before either flag is touched.
    if (!m_readOp || !engine().claimLine(*m_readOp))
        return;
    const engine::OperationRow &row = engine::Operations::row(*m_readOp);
    st().*row.request = 1;
    st().*row.busy = 1;
}
