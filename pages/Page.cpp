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
    ctl(m_readButton).setEnabled(true);
    if (outcome.ending == engine::Ending::Completed)
        RefreshPage();
}

bool Page::refuseUnconnected() { return engine::refuseUnconnected(st(), ui(), QStringLiteral("连接")); }

void Page::requestRead()
{
    if (!m_readOp || !engine().claimLine(*m_readOp))
        return;
    const engine::OperationRow &row = engine::Operations::row(*m_readOp);
    st().*row.request = 1;
    st().*row.busy = 1;
}
