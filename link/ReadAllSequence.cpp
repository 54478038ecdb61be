#include "link/ReadAllSequence.h"

#include "app/CKESTRADlg.h"
#include "link/TransactionEngine.h"

ReadAllSequence::ReadAllSequence(TransactionEngine &engine, CKESTRADlg &dlg)
    : m_engine(engine)
    , m_dlg(dlg)
    , m_st(dlg.state())
{
}

void ReadAllSequence::OnReadAll()
{
    log("点击【文件—读取所有参数】");
    if (!m_st.connected) {
        m_dlg.ui().messageBox(QStringLiteral("请先连接光栅"), QString(), tk::Icon::Warning, tk::Buttons::Ok);
        log("请先连接光栅");
        return;
    }
    if (!m_engine.OpenLink())
        return;
    m_st.requestAllBlocks();
    m_st.busyReadAll = 1;
    log("读取所有参数");
    m_st.busyLink = 1;
    m_st.waitReply = 0;
}

void ReadAllSequence::startConnect()
{
    m_st.requestAllBlocks();
    m_st.busyConnect = 1;
    log("开始连接光栅");
    m_st.busyLink = 1;
    m_st.waitReply = 0;
}

// Connecting ends in the connected state with the current page on show;
// a read-all shows the current page again with the new values. Either way
// only the current page is refreshed: the others refresh when selected.
void ReadAllSequence::complete()
{
    if (m_st.busyConnect) {
        m_st.busyConnect = 0;
        log("光栅连接成功");
        m_st.busyLink = 0;
        m_engine.CloseLink();
        m_st.connected = 1;
        tk::Control &button = m_dlg.ctl(IDC_CONNECT);
        button.setText(QStringLiteral("断开"));
        button.setEnabled(true);
        m_dlg.showCurrentPage();
    }
    if (m_st.busyReadAll) {
        m_st.busyReadAll = 0;
        log("读取所有参数成功");
        m_st.busyLink = 0;
        m_engine.CloseLink();
        m_dlg.showCurrentPage();
    }
}

void ReadAllSequence::log(const char *text) { m_dlg.log().LogLine(QString::fromUtf8(text)); }
