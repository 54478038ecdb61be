#include "window/ConnectionPanel.h"

#include "engine/TransactionEngine.h"
#include "link/PortName.h"
#include "link/SystemPorts.h"
#include "model/SharedState.h"
#include "record/ReplayLine.h"
#include "session/CurtainSession.h"
#include "session/LineTexts.h"
#include "setting/DailyLog.h"
#include "toolkit/Dialog.h"
#include "toolkit/UiServices.h"
#include "window/MainWindowIds.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kNoPort = QStringLiteral("没有可用的接口");
using LineTexts::kNoPortSelected;
using LineTexts::kRefusalCaption;
using LineTexts::kSerialCaption;

} // namespace

ConnectionPanel::ConnectionPanel(CurtainSession &session, tk::Dialog &window,
                                 std::unique_ptr<serial::PortLister> lister, QStringList extraPorts,
                                 bool portsAfterShow)
    : m_session(session)
    , m_window(window)
    , m_st(session.state())
    , m_line(session.lineChoice())
    , m_lister(lister ? std::move(lister) : serial::makeSystemPortLister())
    , m_extraPorts(std::move(extraPorts))
    , m_portsAfterShow(portsAfterShow)
    , m_watcher([this] { onPortsMayHaveChanged(); })
{
    m_line.addListener(this);
}

ConnectionPanel::~ConnectionPanel() { m_line.removeListener(this); }

void ConnectionPanel::init()
{
    m_st.resetPortTables();
    m_st.connected = 0;
    m_st.portsAvailable = 1;
    m_scanned = false;
    if (!m_portsAfterShow)
        followPorts();

    tk::Control &address = m_window.ctl(IDC_ADDRESS_COMBO);
    address.resetContent();
    for (int a = 1; a <= 247; ++a)
        address.addString(QString::number(a) + QLatin1Char(' '));

    m_line.load();
}

void ConnectionPanel::onSelChange(int id)
{
    const int index = m_window.ctl(id).curSel();
    switch (id) {
    case IDC_PORT_COMBO: selectPort(index); break;
    case IDC_ADDRESS_COMBO: m_line.chooseAddressIndex(index); break;
    case IDC_BAUD_COMBO: m_line.chooseBaudIndex(index); break;
    case IDC_PARITY_COMBO: m_line.chooseParityIndex(index); break;
    default: break;
    }
}

// --- port list ----------------------------------------------------------

void ConnectionPanel::followPorts()
{
    m_followingPorts = true;
    ScanPorts();
    m_watcher.follow(*m_lister);
    m_watcher.watch({}, m_extraPorts);
}

void ConnectionPanel::ScanPorts()
{
    if (!m_followingPorts) {
        followPorts();
        return;
    }
    const bool systemMayHaveChanged = m_lister->mayHaveChanged();
    if (systemMayHaveChanged)
        m_systemPorts = m_lister->list();
    QStringList extras = presentExtraPorts();
    // A named link may point to another device now (an adapter's by-id
    // link after a re-plug).
    QStringList extraDevices = devicesOf(extras);
    if (m_scanned && !systemMayHaveChanged && !m_listBehind && extras == m_presentExtras &&
        extraDevices == m_extraDevices)
        return;
    m_scanned = true;
    m_listBehind = false;
    m_presentExtras = std::move(extras);
    m_extraDevices = std::move(extraDevices);
    updatePortTable(listedPorts());
}

void ConnectionPanel::onPortsMayHaveChanged()
{
    if (m_st.busyConnect || m_st.busyAutoAddress)
        return;
    if (!m_st.connected) {
        ScanPorts();
        return;
    }
    followAdapterWhileConnected();
}

// Connected, the list holds still (an operation opens the port chosen),
// but the adapter of the line is followed: when it is back on another
// port, the list shows the ports as they are now with that one chosen, and
// the session offers to reconnect there. Anything else shows once
// disconnected.
void ConnectionPanel::followAdapterWhileConnected()
{
    if (m_lister->mayHaveChanged())
        m_systemPorts = m_lister->list();
    m_presentExtras = presentExtraPorts();
    m_extraDevices = devicesOf(m_presentExtras);
    m_listBehind = true;
    const QStringList ports = listedPorts();
    const QMap<QString, serial::PortDescription> descriptions = m_lister->descriptions();
    const std::optional<AdapterTracker::Replug> replug =
        m_session.portsListed(serial::listedPorts(ports, descriptions), descriptions);
    if (!replug)
        return;
    m_listBehind = false;
    m_st.PortTable.fill(QString());
    for (int i = 0; i < ports.size() && i < SharedState::kPortSlots; ++i)
        m_st.PortTable[i] = ports[i];
    showPortTable(replug);
    m_session.offerReconnect();
}

QStringList ConnectionPanel::listedPorts() const
{
    QStringList ports = m_presentExtras + m_systemPorts;
    ports.removeDuplicates();
    return ports;
}

QStringList ConnectionPanel::devicesOf(const QStringList &paths)
{
    QStringList devices;
    for (const QString &path : paths)
        devices << QFileInfo(path).canonicalFilePath();
    return devices;
}

void ConnectionPanel::addListedPort(const QString &path)
{
    m_extraPorts.removeAll(path);
    m_extraPorts.prepend(path);
    ScanPorts();
    const auto found = std::find(m_st.PortTable.begin(), m_st.PortTable.end(), path);
    if (found != m_st.PortTable.end())
        selectPort(int(found - m_st.PortTable.begin()));
}

// No entry, or the single "没有可用的接口", chooses no port.
void ConnectionPanel::selectPort(int index)
{
    m_window.ctl(IDC_PORT_COMBO).setCurSel(index);
    const auto &table = m_st.PortTable;
    m_line.choosePort(m_st.portsAvailable && index >= 0 && index < int(table.size()) ? table[index] : QString());
}

void ConnectionPanel::removeListedPort(const QString &path)
{
    m_extraPorts.removeAll(path);
    ScanPorts();
}

QStringList ConnectionPanel::presentExtraPorts() const
{
    QStringList present;
    for (const QString &path : m_extraPorts) {
        // A network serial server or gateway is listed as given: whether it answers
        // shows when a port is opened, as for an unplugged adapter.
        if (serial::PortName(path).isNetwork() || record::ReplayLine::handles(path) || serial::namedPortPresent(path))
            present.append(path);
    }
    return present;
}

// The port table follows the system's order; the combo is rebuilt, and the
// selection goes back to the first port, only when the list differs from the
// last one; unless the chosen port's adapter is back on another port, which
// is then chosen.
void ConnectionPanel::updatePortTable(const QStringList &ports)
{
    tk::Control &combo = m_window.ctl(IDC_PORT_COMBO);
    if (ports.isEmpty()) {
        m_session.portsListed({});
        if (m_st.portsAvailable == 1) {
            m_st.portsAvailable = 0;
            combo.resetContent();
            combo.addString(kNoPort);
            m_st.resetPortTables();
            selectPort(0);
        }
        return;
    }

    m_st.portsAvailable = 1;
    m_st.PortTable.fill(QString());
    for (int i = 0; i < ports.size() && i < SharedState::kPortSlots; ++i)
        m_st.PortTable[i] = ports[i];
    const QMap<QString, serial::PortDescription> descriptions = m_lister->descriptions();
    const std::optional<AdapterTracker::Replug> replug =
        m_session.portsListed(serial::listedPorts(ports, descriptions), descriptions);
    if (m_st.PortTable != m_st.PrevPortTable || replug)
        showPortTable(replug);
}

void ConnectionPanel::showPortTable(const std::optional<AdapterTracker::Replug> &replug)
{
    tk::Control &combo = m_window.ctl(IDC_PORT_COMBO);
    m_st.PrevPortTable = m_st.PortTable;
    combo.resetContent();
    const QMap<QString, serial::PortDescription> descriptions = m_lister->descriptions();
    QStringList details;
    for (const QString &port : m_st.PortTable) {
        if (port.isEmpty())
            break;
        combo.addString(displayName(port));
        details << detail(port, descriptions.value(port));
    }
    combo.setItemDetails(details);
    const auto found =
        replug ? std::find(m_st.PortTable.begin(), m_st.PortTable.end(), replug->to.name) : m_st.PortTable.end();
    selectPort(found != m_st.PortTable.end() ? int(found - m_st.PortTable.begin()) : 0);
}

// The adapter of the line the curtain was connected over is back: the user
// is asked whether to connect there (the line choice is on it already).
bool ConnectionPanel::offerReconnect(const AdapterTracker::Replug &replug)
{
    const QString question = QStringLiteral("串口适配器已重新插入：%1\r\n是否在 %2 上重新连接光栅？")
                                 .arg(AdapterTracker::moveText(replug), AdapterTracker::shortName(replug.to.name));
    if (m_session.ui().messageBox(question, kSerialCaption, tk::Icon::Information, tk::Buttons::OkCancel) != tk::IDOK)
        return false;
    if (m_session.reconnect() != CurtainSession::ConnectStart::Started) {
        onConnectEnded(false);
        return true;
    }
    tk::Control &button = m_window.ctl(IDC_CONNECT);
    button.setText(QStringLiteral("连接中……"));
    button.setEnabled(false);
    return true;
}

// The opened list has room for what the closed box has not: the full path,
// the adapter's by-id name and its description.
QString ConnectionPanel::detail(const QString &devicePath, const serial::PortDescription &description)
{
    QStringList parts;
    if (displayName(devicePath) != devicePath)
        parts << devicePath;
    if (!description.byId.isEmpty() && description.byId != devicePath)
        parts << description.byId;
    if (!description.adapter.isEmpty())
        parts << description.adapter;
    return parts.join(QStringLiteral("  "));
}

QString ConnectionPanel::displayName(const QString &devicePath)
{
    // Behind a network serial server or a gateway the line's baud rate and
    // parity are its settings: the panel's two lists do not reach the curtain.
    if (serial::PortName(devicePath).isGateway())
        return QStringLiteral("%1（波特率、校验由网关设定）").arg(devicePath);
    if (serial::PortName(devicePath).isNetwork())
        return QStringLiteral("%1（波特率、校验由串口服务器设定）").arg(devicePath);
    // A replay is named by its file.
    if (record::ReplayLine::handles(devicePath))
        return QStringLiteral("回放：%1")
            .arg(QFileInfo(devicePath.mid(qstrlen(record::ReplayLine::kPortPrefix))).fileName());
    static const QString dev = QStringLiteral("/dev/");
    return devicePath.startsWith(dev) ? devicePath.mid(dev.size()) : devicePath;
}

void ConnectionPanel::SetLinkBitmap(bool open)
{
    m_window.ctl(IDC_LINK_BITMAP).setBitmap(open ? IDB_PORT_OPEN : IDB_PORT_CLOSED);
}

// --- connect / disconnect -------------------------------------------------

// The settings are saved on every click, whatever the click then does. A
// save that failed is said after the click's work has started: the connect
// goes on while its box is open, and is never held up by it.
ConnectionPanel::Click ConnectionPanel::onConnectClicked()
{
    const FileWriteResult saved = m_session.saveLine();
    log(LineTexts::kConnectClicked);
    Click click = Click::Other;
    if (m_st.portsAvailable == 0)
        refuse(kNoPortSelected, kSerialCaption);
    else if (m_st.connected == 1)
        click = disconnectDevice();
    else
        connectDevice();
    if (!saved.ok())
        m_window.userActedElsewhere(); // the ticks start before the box opens
    m_session.sayLineSaved(saved);
    return click;
}

// The port is already closed between operations: disconnecting sends
// nothing, it only leaves the connected state.
ConnectionPanel::Click ConnectionPanel::disconnectDevice()
{
    if (m_st.busyLivePoll) {
        warn(QStringLiteral("自动采样中……\r\n请先停止自动采样"), kRefusalCaption);
    } else if (m_st.busyCalibration) {
        warn(QStringLiteral("对齐校准中……\r\n请先停止对齐校准"), kRefusalCaption);
    } else {
        m_session.disconnect();
        m_window.ctl(IDC_CONNECT).setText(QStringLiteral("连接"));
        return Click::Disconnected;
    }
    return Click::Other;
}

// The engine reads every block (and logs the start); its completion shows
// "断开", its time-out "连接" again (onConnectEnded).
void ConnectionPanel::connectDevice()
{
    if (m_session.startConnect() != CurtainSession::ConnectStart::Started)
        return;
    tk::Control &button = m_window.ctl(IDC_CONNECT);
    button.setText(QStringLiteral("连接中……"));
    button.setEnabled(false);
}

void ConnectionPanel::onConnectEnded(bool connected)
{
    tk::Control &button = m_window.ctl(IDC_CONNECT);
    button.setText(connected ? QStringLiteral("断开") : QStringLiteral("连接"));
    button.setEnabled(true);
    // What came or went while the connect worked through the list shows
    // now: the tick that would show it may be the last one.
    if (!connected)
        ScanPorts();
}

// --- IrDA -------------------------------------------------------------------

// The line choice holds what ticking does to the line (9600 baud, the slow
// pace); ticking is remembered, unticking is not.
void ConnectionPanel::onIrdaClicked()
{
    const bool ticked = m_window.ctl(IDC_IRDA_CHECK).check() != 0;
    m_line.chooseIrda(ticked);
    if (ticked)
        m_session.rememberLine();
}

// --- the line choice shown ------------------------------------------------------

void ConnectionPanel::lineChoiceChanged(int parts)
{
    if (parts & LineChoice::Port) {
        const auto found = std::find(m_st.PortTable.begin(), m_st.PortTable.end(), m_line.portName());
        if (!m_line.portName().isEmpty() && found != m_st.PortTable.end())
            m_window.ctl(IDC_PORT_COMBO).setCurSel(int(found - m_st.PortTable.begin()));
    }
    m_window.ctl(IDC_ADDRESS_COMBO).setCurSel(m_line.addressIndex());
    m_window.ctl(IDC_BAUD_COMBO).setCurSel(m_line.baudIndex());
    m_window.ctl(IDC_PARITY_COMBO).setCurSel(m_line.parityIndex());
    m_window.ctl(IDC_IRDA_CHECK).setCheck(m_line.irda() ? 1 : 0);
    const bool searching = m_line.searching();
    if (parts & LineChoice::Irda)
        // The adapter needs the slow pace: fast refresh is not offered.
        m_window.setMenuEnabled(ID_FAST_REFRESH, !m_line.irda());
    if (parts & (LineChoice::Irda | LineChoice::Searching)) {
        m_window.ctl(IDC_BAUD_COMBO).setEnabled(!searching && !m_line.irda());
        m_window.ctl(IDC_PARITY_COMBO).setEnabled(!searching && !m_line.irda());
    }
    if (parts & LineChoice::Searching) {
        m_window.ctl(IDC_PORT_COMBO).setEnabled(!searching);
        m_window.ctl(IDC_ADDRESS_COMBO).setEnabled(!searching);
        m_window.ctl(IDC_CONNECT).setEnabled(!searching);
        m_window.ctl(IDC_AUTO_ADDRESS).setText(searching ? QStringLiteral("停止寻找") : QStringLiteral("自动寻找"));
    }
}

ReportLine ConnectionPanel::reportLine() const
{
    return {m_line.portName(), m_line.baudRate(), m_line.parityName(), m_line.address()};
}

// --- messages -------------------------------------------------------------

void ConnectionPanel::log(const QString &text) { m_session.log().LogLine(text); }

void ConnectionPanel::warn(const QString &text, const QString &caption)
{
    m_session.ui().messageBox(text, caption, tk::Icon::Warning, tk::Buttons::Ok);
}

void ConnectionPanel::refuse(const QString &text, const QString &caption)
{
    log(text);
    warn(text, caption);
}
