#pragma once

#include "link/PortLister.h"
#include "link/PortWatcher.h"
#include "report/ConfigurationReport.h"
#include "session/AddressSearch.h"
#include "setting/ComSetFile.h"

#include <QString>
#include <QStringList>

#include <memory>

class CurtainSession;
struct SharedState;
namespace tk {
class Dialog;
}

// The strip at the bottom of the main window: port, baud rate, parity and
// address, IrDA mode, the auto-address search and the connect button; the
// port list and ComSet.ini.
class ConnectionPanel : private AddressSearch::Choice {
public:
    // Without a lister the panel lists the system's serial ports itself.
    // Extra device paths are listed before the system's ports while they
    // exist.
    // The panel's controls are the main window's (`window`).
    ConnectionPanel(CurtainSession &session, tk::Dialog &window, std::unique_ptr<serial::PortLister> lister,
                    QStringList extraPorts);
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
    // A port that is not a device (a replay of a recording) listed first
    // and selected, or taken off the list again. Only while disconnected.
    void addListedPort(const QString &path);
    void removeListedPort(const QString &path);

    // What a press of the connect button did that the window shows: the
    // page hidden behind the notice once disconnected.
    enum class Click { Disconnected, Other };
    Click OnConnectClicked();
    // The connect sequence ended: "断开" once connected, else "连接" again.
    void OnConnectEnded(bool connected);
    void OnAutoAddressClicked();
    void OnIrdaClicked();

    // Engine: every tick while busyAutoAddress is set, and when a probe
    // reply is stored.
    void AutoAddressStep();
    void AutoAddressFound();
    // At the fast pace: an answer from `address` came after its probe's
    // window had closed.
    void AutoAddressHeardLate(int address);
    // The search the auto-address button runs.
    AddressSearch &search() { return m_search; }

    // What an operation reads from the panel just before opening the port.
    QString selectedPortName() const;
    int baudRate() const;
    char parityLetter() const;
    int address() const;

    // The line as the panel shows it, for a report's header.
    ReportLine reportLine() const;

    // Writes ComSet.ini from the current selections.
    void writeComSet();

    // What the port combo shows for a device path: the system's device
    // name ("ttyUSB0" for "/dev/ttyUSB0"), any other path as it is.
    static QString displayName(const QString &devicePath);
    // The longer text of the port's entry in the opened list.
    static QString detail(const QString &devicePath, const serial::PortDescription &description);

private:
    QStringList presentExtraPorts() const;
    void updatePortTable(const QStringList &ports);

    Click disconnectDevice();
    void connectDevice();
    // AddressSearch::Choice: the baud and address combos.
    int baudIndex() const override;
    void chooseBaudIndex(int index) override;
    int addressIndex() const override;
    void chooseAddressIndex(int index) override;
    void showSearching(bool searching) override;

    void log(const QString &text);
    void warn(const QString &text, const QString &caption);
    void refuse(const QString &text, const QString &caption);

    CurtainSession &m_session;
    tk::Dialog &m_window; // the panel's controls are the main window's
    SharedState &m_st;
    std::unique_ptr<serial::PortLister> m_lister;
    QStringList m_extraPorts;
    QStringList m_systemPorts;
    QStringList m_presentExtras;
    bool m_scanned = false;
    ComSetFile m_comSet;
    PortWatcher m_watcher;
    AddressSearch m_search;
};
