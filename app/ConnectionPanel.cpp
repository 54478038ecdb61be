/*
 * Fills the panel's combo boxes at start-up and turns their selections into connection settings.
 * Nothing is cached: each getter reads the dialog's control at the moment of the call, so the list
 * order in init() and the index arithmetic in the getters must agree.
 */
#include "app/ConnectionPanel.h"

#include "app/CKESTRADlg.h"

ConnectionPanel::ConnectionPanel(CKESTRADlg &dlg, std::unique_ptr<serial::PortLister> lister, QStringList extraPorts)
    : m_dlg(dlg)
    , m_lister(std::move(lister))
    , m_extraPorts(std::move(extraPorts))
{
}

ConnectionPanel::~ConnectionPanel() = default;

void ConnectionPanel::init()
{
    SharedState &st = m_dlg.state();
    st.resetPortTables();
    st.connected = 0;
    st.portsAvailable = 1;
    ScanPorts();
    tk::Control &address = m_dlg.ctl(IDC_ADDRESS_COMBO);
    address.resetContent();
    // Entry i holds address i + 1, which address() relies on; index 64 below therefore selects
    // address 65.
    for (int a = 1; a <= 247; ++a)
        address.addString(QString::number(a) + QLatin1Char(' '));
    address.setCurSel(64);
    m_dlg.ctl(IDC_BAUD_COMBO).setCurSel(1);
    m_dlg.ctl(IDC_PARITY_COMBO).setCurSel(0);
}

void ConnectionPanel::ScanPorts() {}

void ConnectionPanel::SetLinkBitmap(bool open)
{
    m_dlg.ctl(IDC_LINK_BITMAP).setBitmap(open ? IDB_PORT_OPEN : IDB_PORT_CLOSED);
}

void ConnectionPanel::OnConnectClicked() {}
void ConnectionPanel::OnAutoAddressClicked() {}
void ConnectionPanel::OnIrdaClicked() {}
void ConnectionPanel::AutoAddressStep() {}
void ConnectionPanel::AutoAddressFound() {}

QString ConnectionPanel::selectedPortName() const
{
    const int index = m_dlg.ctl(IDC_PORT_COMBO).curSel();
    const auto &table = m_dlg.state().PortTable;
    // The combo index is used directly in PortTable, so both must keep the same order; an index
    // outside the table gives an empty name.
    return index >= 0 && index < int(table.size()) ? table[index] : QString();
}

int ConnectionPanel::baudRate() const
{
    static const int rates[] = {9600, 19200, 38400};
    const int index = m_dlg.ctl(IDC_BAUD_COMBO).curSel();
    // Index 1, chosen by init(), gives 19200; no valid selection gives 9600.
    return index >= 0 && index < 3 ? rates[index] : 9600;
}

char ConnectionPanel::parityLetter() const
{
    switch (m_dlg.ctl(IDC_PARITY_COMBO).curSel()) {
    case 1: return 'o';
    case 2: return 'e';
    default: return 'n';
    }
}

int ConnectionPanel::address() const { return m_dlg.ctl(IDC_ADDRESS_COMBO).curSel() + 1; }

void ConnectionPanel::writeComSet() {}
