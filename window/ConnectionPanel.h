#pragma once

#include "link/PortLister.h"
#include "link/PortWatcher.h"
#include "setting/ComSetFile.h"

#include <QString>
#include <QStringList>

#include <memory>

class PanelHost;
struct SharedState;
namespace tk {
class Dialog;
}

// The strip at the bottom of the main window: port, baud rate, parity and
// address, IrDA mode, the auto-address search and the connect button; the
// port list and ComSet.ini.
class ConnectionPanel {
public:
    // Without a lister the panel lists the system's serial ports itself.
    // Extra device paths are listed before the system's ports while they
    // exist.
    ConnectionPanel(PanelHost &host, std::unique_ptr<serial::PortLister> lister, QStringList extraPorts);
    ~ConnectionPanel();

    // Start-up: port tables, first scan, address list, ComSet.ini.
    void init();

    // Brings the port list up to date; cheap when nothing can have changed,
    // which is what every tick while disconnected finds.
    void ScanPorts();
    // The file system says a port may have come or gone: the list follows
    // at once while disconnected, unless a connect or a search is working
    // through it (their ticks bring it up to date when they end).
    void OnPortsMayHaveChanged();
    void SetLinkBitmap(bool open);

    void OnConnectClicked();
    // The connect sequence ended: connected with the current page on show,
    // or back to "连接".
    void OnConnectEnded(bool connected);
    void OnAutoAddressClicked();
    void OnIrdaClicked();

    // Engine: every tick while busyAutoAddress is set, and when a probe
    // reply is stored.
    void AutoAddressStep();
    void AutoAddressFound();
    void AutoAddressHeardLate(int address);

    // What an operation reads from the panel just before opening the port.
    QString selectedPortName() const;
    int baudRate() const;
    char parityLetter() const;
    int address() const;

    // Writes ComSet.ini from the current selections.
    void writeComSet();

    // What the port combo shows for a device path: the system's device
    // name ("ttyUSB0" for "/dev/ttyUSB0"), any other path as it is.
    static QString displayName(const QString &devicePath);
    // The longer text of the port's entry in the opened list.
    static QString detail(const QString &devicePath, const serial::PortDescription &description);

    static constexpr int kSearchBaudSwitchTicks = 100; // countdown after a baud switch
    static constexpr int kSearchReopenBelow = 50;      // reopen once the countdown is below

private:
    QStringList presentExtraPorts() const;
    void updatePortTable(const QStringList &ports);

    void disconnectDevice();
    void connectDevice();
    void startSearch();
    void endSearch();
    void switchSearchBaudRate();
    void sendProbe();
    void confirmAddress(int address);
    void setSearchControls(bool searching);

    void log(const QString &text);
    void warn(const QString &text, const QString &caption);
    void refuse(const QString &text, const QString &caption);

    PanelHost &m_host;
    tk::Dialog &m_window; // the panel's controls are the main window's
    SharedState &m_st;
    std::unique_ptr<serial::PortLister> m_lister;
    QStringList m_extraPorts;
    QStringList m_systemPorts;
    QStringList m_presentExtras;
    bool m_scanned = false;
    bool m_probeConfirming = false; // the probe out asks an answering address again
    int m_lateAnswer = 0;           // an address heard after its probe's window, to ask again
    ComSetFile m_comSet;
    PortWatcher m_watcher;
};
