/*
 * Ties a page's one read operation to its button: the button is locked while the engine runs the
 * read, and the page reloads once it completes.
 */
#include "app/Page.h"

#include "app/CKESTRADlg.h"

Page::Page(int templateId, CKESTRADlg &dlg)
    : tk::Dialog(templateId, dlg.ui())
    , m_dlg(dlg)
{
    setVisible(false);
}

SharedState &Page::st() const { return m_dlg.state(); }
DailyLog &Page::log() const { return m_dlg.log(); }
engine::TransactionEngine &Page::engine() const { return m_dlg.engine(); }

void Page::setReadOperation(engine::Op op, int readButton)
{
    m_readOp = op;
    m_readButton = readButton;
}

void Page::OnOperationStarted(engine::Op op)
{
    if (op == m_readOp)
        ctl(m_readButton).setEnabled(false);
}

void Page::OnOperationEnded(engine::Op op, engine::Ending ending)
{
    // While no read operation is set this comparison is always unequal, so button 0 is never
    // looked up.
    if (op != m_readOp)
        return;
    ctl(m_readButton).setEnabled(true);
    if (ending == engine::Ending::Completed)
        RefreshPage();
}

bool Page::refuseUnconnected()
{
    if (st().connected)
        return false;
    ui().messageBox(QStringLiteral("请先连接光栅"), QStringLiteral("连接"), tk::Icon::Warning, tk::Buttons::Ok);
    return true;
}

void Page::requestRead(std::int32_t SharedState::*request, std::int32_t SharedState::*busy)
{
    // The line must be claimed before the flags are set; a refused claim leaves both untouched.
    if (!m_readOp || !engine().claimLine(*m_readOp))
        return;
    st().*request = 1;
    st().*busy = 1;
}
