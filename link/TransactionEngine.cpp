#include "link/TransactionEngine.h"

#include "app/CKESTRADlg.h"

TransactionEngine::TransactionEngine(CKESTRADlg &dlg)
    : m_dlg(dlg)
    , m_st(dlg.state())
{
}

void TransactionEngine::Tick() {}
void TransactionEngine::OnRxChunk(const std::uint8_t *, int) {}
bool TransactionEngine::OpenLink() { return false; }
void TransactionEngine::CloseLink() {}
int TransactionEngine::deviceAddress() const { return m_dlg.ctl(IDC_ADDRESS_COMBO).curSel() + 1; }
void TransactionEngine::SendRequest(int) {}
void TransactionEngine::sendRead(int, int, int) {}
void TransactionEngine::sendWrite(int, const std::int32_t *, int) {}
void TransactionEngine::OnReadAll() {}
void TransactionEngine::startConnectSequence() {}
