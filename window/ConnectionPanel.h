#pragma once

#include "link/PortLister.h"
#include "link/PortWatcher.h"
#include "report/ConfigurationReport.h"
#include "session/AdapterTracker.h"
#include "session/LineChoice.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CurtainSession;
struct SharedState;
namespace tk {
class Dialog;
}

// The strip at the bottom of the main window: port, baud rate, parity and
// address, IrDA mode, the auto-address button and the connect button; the
// port list. The combos and the IrDA box show the session's line choice and
// follow it (a search moves it probe by probe); what the user chooses in
// them goes into the line choice.
class ConnectionPanel : private LineChoice::Listener {
public:
    // Without a lister the panel lists the system's serial ports itself.
    // Extra device paths are listed before the system's ports while they
    // exist.
    // The panel's controls are the main window's (`window`). With
    // `portsAfterShow` the first scan waits for the first ScanPorts() (the
    // first tick) instead of init().
    ConnectionPanel(CurtainSession &session, tk::Dialog &window, std::unique_ptr<serial::PortLister> lister,
                    QStringList extraPorts, bool portsAfterShow = false);
    ~ConnectionPanel();

    // Start-up: port tables, first scan (unless it waits), address list,
    // ComSet.ini.
    void init();
    // The user chose an entry of one of the panel's combos.
    void onSelChange(int id);

    // Brings the port list up to date; cheap when nothing can have changed,
    // which is what every tick while disconnected finds.
    void ScanPorts();
    // The file system says a port may have come or gone: the list follows
    // at once while disconnected, unless a connect or a search is working
    // through it (their ticks bring it up to date when they end).
    void onPortsMayHaveChanged();
    void SetLinkBitmap(bool open);
    // A port that is not a device (a replay of a recording) listed first
    // and selected, or taken off the list again. Only while disconnected.
    void addListedPort(const QString &path);
    void removeListedPort(const QString &path);

    // What a press of the connect button did that the window shows: the
    // page hidden behind the notice once disconnected.
    enum class Click { Disconnected, Other };
    Click onConnectClicked();
    // The connect sequence ended: "断开" once connected, else "连接" again.
    void onConnectEnded(bool connected);
    void onIrdaClicked();
    // The adapter of the lost line is back on another port: the user is
    // asked whether to connect there, and yes reconnects. True when the
    // connected state over the lost line was left to reconnect.
    bool offerReconnect(const AdapterTracker::Replug &replug);

    // The line as the panel shows it, for a report's header.
    ReportLine reportLine() const;

    // What the port combo shows for a device path: the system's device
    // name ("ttyUSB0" for "/dev/ttyUSB0"), any other path as it is.
    static QString displayName(const QString &devicePath);
    // The longer text of the port's entry in the opened list.
    static QString detail(const QString &devicePath, const serial::PortDescription &description);

private:
    // The first scan, and the port watcher from then on.
    void followPorts();
    QStringList presentExtraPorts() const;
    // The extra ports present and the system's, in the order listed.
    QStringList listedPorts() const;
    static QStringList devicesOf(const QStringList &paths);
    void updatePortTable(const QStringList &ports);
    // Rebuilds the combo from the port table and chooses the first port,
    // or the port the chosen one's adapter came back on.
    void showPortTable(const std::optional<AdapterTracker::Replug> &replug);
    void followAdapterWhileConnected();
    // Selects the port at `index` of the port table, and chooses it.
    void selectPort(int index);

    Click disconnectDevice();
    void connectDevice();
    // LineChoice::Listener: the combos show the line choice; they are
    // locked while a search moves it.
    void lineChoiceChanged(int parts) override;

    void log(const QString &text);
    void warn(const QString &text, const QString &caption);
    void refuse(const QString &text, const QString &caption);

    CurtainSession &m_session;
    tk::Dialog &m_window; // the panel's controls are the main window's
    SharedState &m_st;
    LineChoice &m_line;
    std::unique_ptr<serial::PortLister> m_lister;
    QStringList m_extraPorts;
    QStringList m_systemPorts;
    QStringList m_presentExtras;
    QStringList m_extraDevices; // what the present extra ports point to
    bool m_scanned = false;
    bool m_portsAfterShow = false;
    bool m_followingPorts = false; // the first scan is done and the watcher follows the ports
    bool m_listBehind = false;     // listed while connected, not yet shown
    PortWatcher m_watcher;
};
