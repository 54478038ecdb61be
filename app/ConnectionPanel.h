#pragma once

#include "link/PortLister.h"

#include <QString>
#include <QStringList>

#include <memory>

class CKESTRADlg;
struct SharedState;

// The strip at the bottom of the main window: port, baud rate, parity and
// address, IrDA mode, the auto-address search and the connect button; the
// port list and ComSet.ini.
class ConnectionPanel {
public:
    ConnectionPanel(CKESTRADlg &dlg, std::unique_ptr<serial::PortLister> lister, QStringList extraPorts);
    ~ConnectionPanel();

    // Start-up: port tables, first scan, address list, ComSet.ini.
    void init();

    void ScanPorts();
    void SetLinkBitmap(bool open);

    void OnConnectClicked();
    void OnAutoAddressClicked();
    void OnIrdaClicked();

    // Engine: every tick while busyAutoAddress is set, and when a probe
    // reply is stored.
    void AutoAddressStep();
    void AutoAddressFound();

    // What an operation reads from the panel just before opening the port.
    QString selectedPortName() const;
    int baudRate() const;
    char parityLetter() const;
    int address() const;

    // Writes ComSet.ini from the current selections.
    void writeComSet();

private:
    CKESTRADlg &m_dlg;
    std::unique_ptr<serial::PortLister> m_lister;
    QStringList m_extraPorts;
};
