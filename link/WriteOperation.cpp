#include "link/WriteOperation.h"

#include "app/CKESTRADlg.h"
#include "link/TransactionEngine.h"

WriteOperation::WriteOperation(const Spec &spec, TransactionEngine &engine, CKESTRADlg &dlg)
    : m_spec(spec)
    , m_engine(engine)
    , m_dlg(dlg)
    , m_st(dlg.state())
{
}

void WriteOperation::step()
{
    if (!(m_st.*m_spec.request))
        return;
    switch (m_st.*m_spec.stage) {
    case 0: sendWrite(); break;
    case 1: awaitAcknowledgement(); break;
    case 2: awaitReadBack(); break;
    default: break;
    }
}

void WriteOperation::sendWrite()
{
    log(m_spec.startLog);
    const bool opened = m_engine.OpenLink([this] {
        m_st.*m_spec.busy = 0;
        m_st.*m_spec.request = 0;
        restoreButton();
    });
    if (!opened)
        return;
    Block3000Type &block = m_st.Block3000;
    block.copySent(m_spec.firstSlot, m_spec.firstSlot + m_spec.count - 1);
    log(m_spec.requestLabel);
    m_engine.sendWrite(Block3000Type::start + m_spec.firstSlot, block.EditImage.data() + m_spec.firstSlot, m_spec.count);
    m_st.gotWriteAck = 0;
    m_st.*m_spec.stage = 1;
    m_st.busyLink = 1;
    m_st.waitReply = 0;
    m_st.waitPoll = 0;
}

void WriteOperation::awaitAcknowledgement()
{
    if (!m_st.gotWriteAck)
        return;
    m_st.*m_spec.stage = 2;
    log(m_spec.readBackLog);
    m_st.reqBlock3000Read = 1;
    m_st.waitPoll = 0;
    m_st.waitReply = 0;
}

// The read-back has replaced the whole EditImage with the device's values;
// the page's controls keep showing what the user chose.
void WriteOperation::awaitReadBack()
{
    if (m_st.reqBlock3000Read)
        return;
    m_st.*m_spec.stage = 0;
    m_engine.CloseLink();
    m_st.*m_spec.busy = 0;
    m_st.busyLink = 0;
    m_st.*m_spec.request = 0;
    if (m_spec.pageIndex >= 0)
        m_dlg.page(m_spec.pageIndex).ctl(m_spec.writeButton).setText(QStringLiteral("写参数"));

    const int last = m_spec.firstSlot + m_spec.count - 1;
    if (m_st.Block3000.sentMatchesDevice(m_spec.firstSlot, last)) {
        message(m_spec.successText, tk::Icon::Information);
        log(m_spec.successText);
    } else {
        message(m_spec.failureText, tk::Icon::Error);
        log(m_spec.failureLog);
    }
    if (m_spec.pageIndex >= 0)
        m_dlg.page(m_spec.pageIndex).ctl(m_spec.writeButton).setEnabled(true);
}

void WriteOperation::timeOut()
{
    m_st.*m_spec.busy = 0;
    restoreButton();
    m_st.*m_spec.request = 0;
    log(m_spec.timeoutLog);
    m_dlg.ui().messageBox(QString::fromUtf8(m_spec.timeoutText), QString::fromUtf8(m_spec.timeoutCaption),
                          m_spec.timeoutIcon, tk::Buttons::Ok);
}

void WriteOperation::restoreButton()
{
    if (m_spec.pageIndex < 0)
        return;
    tk::Control &button = m_dlg.page(m_spec.pageIndex).ctl(m_spec.writeButton);
    button.setText(QStringLiteral("写参数"));
    button.setEnabled(true);
}

void WriteOperation::message(const char *text, tk::Icon icon)
{
    m_dlg.ui().messageBox(QString::fromUtf8(text), QString::fromUtf8(m_spec.caption), icon, tk::Buttons::Ok);
}

void WriteOperation::log(const char *text) { m_dlg.log().LogLine(QString::fromUtf8(text)); }
