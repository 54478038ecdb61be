/*
 * Sends one range of Block3000 and checks that the device took it, one stage per call of step. A
 * stage that waits tests its flag and returns, to be tried again on the next call. The row's
 * member pointers pick the request, busy and stage fields, but gotWriteAck and reqBlock3000Read
 * are common to all writes, so only one write may be under way at a time.
 */
#include "link/WriteOperation.h"

#include "app/CKESTRADlg.h"
#include "link/TransactionEngine.h"

WriteOperation::WriteOperation(const Row &entry, TransactionEngine &engine, CKESTRADlg &dlg)
    : m_row(entry)
    , m_engine(engine)
    , m_dlg(dlg)
    , m_st(dlg.state())
{
}

void WriteOperation::step()
{
    if (!(m_st.*m_row.request))
        return;
    switch (m_st.*m_row.stage) {
    case 0: sendWrite(); break;
    case 1: awaitAcknowledgement(); break;
    case 2: awaitReadBack(); break;
    default: break;
    }
}

void WriteOperation::sendWrite()
{
    log(m_row.startLog);
    // The stage is still 0 here, so a request left set would let a tick during the failure box try
    // to open the port again.
    const bool opened = m_engine.OpenLink([this] {
        m_st.*m_row.busy = 0;
        m_st.*m_row.request = 0;
        restoreButton();
    });
    if (!opened)
        return;
    Block3000Type &block = m_st.Block3000;
    // Both ends are included, hence the minus 1: 4 slots from slot 8 are 8 to 11. The copy must
    // come before the read-back, which overwrites EditImage.
    block.copySent(m_row.firstSlot, m_row.firstSlot + m_row.count - 1);
    log(m_row.requestLabel);
    m_engine.sendWrite(Block3000Type::start + m_row.firstSlot, block.EditImage.data() + m_row.firstSlot, m_row.count);
    m_st.gotWriteAck = 0;
    m_st.*m_row.stage = 1;
    m_st.busyLink = 1;
    m_st.waitReply = 0;
    m_st.waitPoll = 0;
}

void WriteOperation::awaitAcknowledgement()
{
    if (!m_st.gotWriteAck)
        return;
    m_st.*m_row.stage = 2;
    log(m_row.readBackLog);
    m_st.reqBlock3000Read = 1;
    m_st.waitPoll = 0;
    m_st.waitReply = 0;
}

// The read-back has replaced the whole EditImage with the device's values;
// the page's controls keep showing what the user chose.
void WriteOperation::awaitReadBack()
{
    // The flag raised in stage 1 doubles as the signal: once it is 0 again, the read-back is taken
    // as stored.
    if (m_st.reqBlock3000Read)
        return;
    // Stage, busy and request are cleared before the result box, since ticks go on while it is
    // open and would run this stage again. The button is enabled only after the box is closed.
    m_st.*m_row.stage = 0;
    m_engine.CloseLink();
    m_st.*m_row.busy = 0;
    m_st.busyLink = 0;
    m_st.*m_row.request = 0;
    if (m_row.pageIndex >= 0)
        m_dlg.page(m_row.pageIndex).ctl(m_row.writeButton).setText(QStringLiteral("写参数"));

    const int last = m_row.firstSlot + m_row.count - 1;
    if (m_st.Block3000.sentMatchesDevice(m_row.firstSlot, last)) {
        message(m_row.successText, tk::Icon::Information);
        log(m_row.successText);
    } else {
        message(m_row.failureText, tk::Icon::Error);
        log(m_row.failureLog);
    }
    if (m_row.pageIndex >= 0)
        m_dlg.page(m_row.pageIndex).ctl(m_row.writeButton).setEnabled(true);
}

void WriteOperation::timeOut()
{
    m_st.*m_row.busy = 0;
    restoreButton();
    m_st.*m_row.request = 0;
    log(m_row.timeoutLog);
    m_dlg.ui().messageBox(QString::fromUtf8(m_row.timeoutText), QString::fromUtf8(m_row.timeoutCaption),
                          m_row.timeoutIcon, tk::Buttons::Ok);
}

void WriteOperation::restoreButton()
{
    if (m_row.pageIndex < 0)
        return;
    tk::Control &button = m_dlg.page(m_row.pageIndex).ctl(m_row.writeButton);
    button.setText(QStringLiteral("写参数"));
    button.setEnabled(true);
}

void WriteOperation::message(const char *text, tk::Icon icon)
{
    m_dlg.ui().messageBox(QString::fromUtf8(text), QString::fromUtf8(m_row.caption), icon, tk::Buttons::Ok);
}

void WriteOperation::log(const char *text) { m_dlg.log().LogLine(QString::fromUtf8(text)); }
