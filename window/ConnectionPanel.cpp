#include "window/ConnectionPanel.h"

#include "engine/TransactionEngine.h"
#include "link/SystemPorts.h"
#include "link/TcpSerialBackend.h"
#include "model/SharedState.h"
#include "setting/DailyLog.h"
#include "setting/SaveFailureReport.h"
#include "toolkit/Dialog.h"
#include "toolkit/UiServices.h"
#include "window/MainWindowIds.h"
#include "window/PanelHost.h"

#include <QFileInfo>

#include <utility>

namespace {

const QString kNoPort = QStringLiteral("没有可用的接口");
const QString kSerialCaption = QStringLiteral("串口");
const QString kNoPortSelected = QStringLiteral("没有选择串口");
const QString kRefusalCaption = QStringLiteral("操作错误");

constexpr int kDefaultAddressIndex = ComSetFile::Selection{}.addressIndex;

} // namespace

ConnectionPanel::ConnectionPanel(PanelHost &host, std::unique_ptr<serial::PortLister> lister, QStringList extraPorts)
    : m_host(host)
    , m_window(host.windowControls())
    , m_st(host.state())
    , m_lister(lister ? std::move(lister) : serial::makeSystemPortLister())
    , m_extraPorts(std::move(extraPorts))
    , m_comSet(QString())
    , m_watcher([this] { OnPortsMayHaveChanged(); })
{
}

ConnectionPanel::~ConnectionPanel() = default;

void ConnectionPanel::init()
{
    m_st.resetPortTables();
    m_st.connected = 0;
    m_st.portsAvailable = 1;
    m_scanned = false;
    ScanPorts();
    m_watcher.follow(*m_lister);
    m_watcher.watch({}, m_extraPorts);

    tk::Control &address = m_window.ctl(IDC_ADDRESS_COMBO);
    address.resetContent();
    for (int a = 1; a <= 247; ++a)
        address.addString(QString::number(a) + QLatin1Char(' '));

    m_comSet = ComSetFile(m_host.settingDir() + QStringLiteral("/ComSet.ini"));
    const ComSetFile::Selection selection = m_comSet.load();
    m_window.ctl(IDC_BAUD_COMBO).setCurSel(selection.baudIndex);
    address.setCurSel(selection.addressIndex);
    m_window.ctl(IDC_PARITY_COMBO).setCurSel(selection.parityIndex);
    m_window.ctl(IDC_IRDA_CHECK).setCheck(0);
}

// --- port list ----------------------------------------------------------

void ConnectionPanel::ScanPorts()
{
    const bool systemMayHaveChanged = m_lister->mayHaveChanged();
    if (systemMayHaveChanged)
        m_systemPorts = m_lister->list();
    QStringList extras = presentExtraPorts();
    if (m_scanned && !systemMayHaveChanged && extras == m_presentExtras)
        return;
    m_scanned = true;
    m_presentExtras = std::move(extras);

    QStringList ports = m_presentExtras + m_systemPorts;
    ports.removeDuplicates();
    updatePortTable(ports);
}

void ConnectionPanel::OnPortsMayHaveChanged()
{
    if (!m_st.connected && !m_st.busyConnect && !m_st.busyAutoAddress)
        ScanPorts();
}

QStringList ConnectionPanel::presentExtraPorts() const
{
    QStringList present;
    for (const QString &path : m_extraPorts) {
        // A network serial server is listed as given: whether it answers
        // shows when a port is opened, as for an unplugged adapter.
        if (serial::TcpSerialBackend::handles(path) || serial::namedPortPresent(path))
            present.append(path);
    }
    return present;
}

// The port table follows the system's order; the combo is rebuilt, and the
// selection goes back to the first port, only when the list differs from the
// last one.
void ConnectionPanel::updatePortTable(const QStringList &ports)
{
    tk::Control &combo = m_window.ctl(IDC_PORT_COMBO);
    if (ports.isEmpty()) {
        if (m_st.portsAvailable == 1) {
            m_st.portsAvailable = 0;
            combo.resetContent();
            combo.addString(kNoPort);
            combo.setCurSel(0);
            m_st.resetPortTables();
        }
        return;
    }

    m_st.portsAvailable = 1;
    m_st.PortTable.fill(QString());
    for (int i = 0; i < ports.size() && i < SharedState::kPortSlots; ++i)
        m_st.PortTable[i] = ports[i];
    if (m_st.PortTable == m_st.PrevPortTable)
        return;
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
    combo.setCurSel(0);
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
    // Behind a network serial server the line's baud rate and parity are
    // the server's settings: the panel's two lists do not reach the curtain.
    if (serial::TcpSerialBackend::handles(devicePath))
        return QStringLiteral("%1（波特率、校验由串口服务器设定）").arg(devicePath);
    static const QString dev = QStringLiteral("/dev/");
    return devicePath.startsWith(dev) ? devicePath.mid(dev.size()) : devicePath;
}

void ConnectionPanel::SetLinkBitmap(bool open)
{
    m_window.ctl(IDC_LINK_BITMAP).setBitmap(open ? IDB_PORT_OPEN : IDB_PORT_CLOSED);
}

// --- connect / disconnect -------------------------------------------------

// The settings are saved on every click, whatever the click then does.
void ConnectionPanel::OnConnectClicked()
{
    writeComSet();
    log(QStringLiteral("点击【连接/断开】—按钮"));
    if (m_st.portsAvailable == 0)
        refuse(kNoPortSelected, kSerialCaption);
    else if (m_st.connected == 1)
        disconnectDevice();
    else
        connectDevice();
}

// The port is already closed between operations: disconnecting sends
// nothing, it only leaves the connected state.
void ConnectionPanel::disconnectDevice()
{
    if (m_st.busyLivePoll) {
        warn(QStringLiteral("自动采样中……\r\n请先停止自动采样"), kRefusalCaption);
    } else if (m_st.busyCalibration) {
        warn(QStringLiteral("对齐校准中……\r\n请先停止对齐校准"), kRefusalCaption);
    } else {
        m_st.connected = 0;
        m_window.ctl(IDC_CONNECT).setText(QStringLiteral("连接"));
        log(QStringLiteral("断开连接"));
        m_host.showDisconnected();
    }
}

// The engine reads every block (and logs the start); its completion shows
// "断开", its time-out "连接" again (OnConnectEnded).
void ConnectionPanel::connectDevice()
{
    if (!m_host.engine().claimLine(engine::Op::Connect))
        return;
    if (!m_host.engine().OpenLink())
        return;
    tk::Control &button = m_window.ctl(IDC_CONNECT);
    button.setText(QStringLiteral("连接中……"));
    button.setEnabled(false);
    m_host.engine().startConnectSequence();
}

void ConnectionPanel::OnConnectEnded(bool connected)
{
    tk::Control &button = m_window.ctl(IDC_CONNECT);
    button.setText(connected ? QStringLiteral("断开") : QStringLiteral("连接"));
    button.setEnabled(true);
    if (connected)
        m_host.showCurrentPage();
}

// --- IrDA -------------------------------------------------------------------

// An IrDA adapter runs at 9600 baud only and answers slowly, hence the longer
// poll and probe intervals. Unticking leaves the baud rate at 9600.
void ConnectionPanel::OnIrdaClicked()
{
    m_st.ReplyTimeoutTicks = 500;
    const bool ticked = m_window.ctl(IDC_IRDA_CHECK).check() != 0;
    m_st.irdaMode = ticked ? 1 : 0;
    m_st.PollIntervalTicks = ticked ? 50 : 30;
    m_st.ProbeIntervalTicks = ticked ? 50 : 30;
    if (ticked)
        m_window.ctl(IDC_BAUD_COMBO).setCurSel(0);
    // The adapter needs the slow pace: fast refresh is not offered.
    m_window.setMenuEnabled(ID_FAST_REFRESH, !ticked);
    // A running search keeps its combos locked until it ends.
    if (ticked || !m_st.busyAutoAddress) {
        m_window.ctl(IDC_BAUD_COMBO).setEnabled(!ticked);
        m_window.ctl(IDC_PARITY_COMBO).setEnabled(!ticked);
    }
    if (ticked)
        writeComSet();
}

// --- auto-address search ------------------------------------------------------

void ConnectionPanel::OnAutoAddressClicked()
{
    log(QStringLiteral("点击【自动寻址】—按钮"));
    if (m_st.connected == 1) {
        refuse(QStringLiteral("请先断开连接"), kRefusalCaption);
    } else if (m_st.portsAvailable == 0) {
        refuse(kNoPortSelected, kSerialCaption);
    } else if (m_st.busyAutoAddress) {
        endSearch();
        log(QStringLiteral("停止自动寻找"));
    } else {
        startSearch();
    }
}

void ConnectionPanel::startSearch()
{
    if (!m_host.engine().claimLine(engine::Op::AutoAddress))
        return;
    m_st.SearchAddress = 0;
    if (!m_host.engine().OpenLink())
        return;
    setSearchControls(true);
    m_st.waitProbe = 0;
    m_st.waitBaudSwitch = 0;
    m_lateAnswer = 0;
    m_st.busyAutoAddress = 1;
    log(QStringLiteral("开始自动寻找地址，当前波特率") + QString::number(baudRate()) + QLatin1Char(' '));
}

// Ends the search without a word in the log (each caller logs its reason).
void ConnectionPanel::endSearch()
{
    m_st.busyAutoAddress = 0;
    m_host.engine().CloseLink();
    // Stopped between two baud rates, the address combo has no selection;
    // a request must never go to address 0.
    tk::Control &address = m_window.ctl(IDC_ADDRESS_COMBO);
    if (address.curSel() < 0)
        address.setCurSel(kDefaultAddressIndex);
    setSearchControls(false);
}

void ConnectionPanel::setSearchControls(bool searching)
{
    m_window.ctl(IDC_PORT_COMBO).setEnabled(!searching);
    m_window.ctl(IDC_BAUD_COMBO).setEnabled(!searching && !m_st.irdaMode);
    m_window.ctl(IDC_ADDRESS_COMBO).setEnabled(!searching);
    m_window.ctl(IDC_PARITY_COMBO).setEnabled(!searching && !m_st.irdaMode);
    m_window.ctl(IDC_CONNECT).setEnabled(!searching);
    m_window.ctl(IDC_AUTO_ADDRESS).setText(searching ? QStringLiteral("停止寻找") : QStringLiteral("自动寻找"));
}

// One tick of the search. A probe goes to the next address every
// ProbeIntervalTicks; after address 247 the search moves to the next baud
// rate, closes the port, reopens it at the new rate 51 ticks later and
// starts probing again from address 1 once the countdown has run out.
void ConnectionPanel::AutoAddressStep()
{
    if (m_st.waitBaudSwitch != 0) {
        m_st.waitProbe = 0;
        if (m_st.waitBaudSwitch < kSearchReopenBelow && m_st.baudSwitched == 0) {
            m_st.baudSwitched = 1;
            // Ticks keep coming while the failure box is open: the search
            // must be over by then.
            if (!m_host.engine().OpenLink([this] { m_st.busyAutoAddress = 0; })) {
                endSearch();
                return;
            }
            log(QStringLiteral("重新打开串口成功"));
            log(QStringLiteral("新波特率为：%1").arg(baudRate()));
        }
        return;
    }
    // At the fast pace the next probe follows as soon as the last one's
    // window has closed; otherwise every ProbeIntervalTicks.
    if (!m_host.engine().fastLine() && ++m_st.waitProbe < m_st.ProbeIntervalTicks)
        return;
    // A reply coming in is heard out before the next probe.
    if (!m_host.engine().lineFree()) {
        if (!m_host.engine().fastLine())
            --m_st.waitProbe;
        return;
    }
    if (m_lateAnswer != 0) {
        confirmAddress(std::exchange(m_lateAnswer, 0));
        return;
    }
    m_st.waitProbe = 0;
    ++m_st.SearchAddress;
    if (m_st.SearchAddress > 247)
        switchSearchBaudRate();
    else
        sendProbe();
}

void ConnectionPanel::switchSearchBaudRate()
{
    m_st.SearchAddress = 0;
    m_window.ctl(IDC_ADDRESS_COMBO).setCurSel(-1);
    m_host.engine().CloseLink();
    m_st.baudSwitched = 0;
    m_st.waitBaudSwitch = kSearchBaudSwitchTicks;
    tk::Control &baud = m_window.ctl(IDC_BAUD_COMBO);
    baud.setCurSel((baud.curSel() + 1) % 3);
}

// The probe reads one register of the serial settings: any curtain answers
// it, and its reply is stored like a serial-settings read.
void ConnectionPanel::sendProbe()
{
    m_probeConfirming = false;
    m_window.ctl(IDC_ADDRESS_COMBO).setCurSel(m_st.SearchAddress - 1);
    m_host.engine().sendProbe();
}

// At the fast pace a probe's answer is asked for once more, patiently,
// before it is believed: a stray frame in the short window must not end the
// search.
void ConnectionPanel::AutoAddressFound()
{
    if (m_host.engine().fastLine() && !m_probeConfirming) {
        confirmAddress(m_st.SearchAddress);
        return;
    }
    endSearch();
    log(QStringLiteral("停止自动寻找"));
    log(QStringLiteral("光栅地址：%1   光栅波特率：%2").arg(m_st.SearchAddress).arg(baudRate()));
}

// An answer that came after its probe's window is not lost: that address is
// asked again, patiently, before the search goes on from it.
void ConnectionPanel::AutoAddressHeardLate(int address)
{
    if (m_st.busyAutoAddress && !m_probeConfirming && address >= 1 && address <= 247)
        m_lateAnswer = address;
}

void ConnectionPanel::confirmAddress(int address)
{
    m_probeConfirming = true;
    m_st.SearchAddress = address;
    m_window.ctl(IDC_ADDRESS_COMBO).setCurSel(address - 1);
    m_host.engine().sendProbe(true);
}

// --- what operations read -------------------------------------------------

QString ConnectionPanel::selectedPortName() const
{
    const int index = m_window.ctl(IDC_PORT_COMBO).curSel();
    const auto &table = m_st.PortTable;
    return index >= 0 && index < int(table.size()) ? table[index] : QString();
}

int ConnectionPanel::baudRate() const
{
    const int index = m_window.ctl(IDC_BAUD_COMBO).curSel();
    return index >= 0 && index < 3 ? ComSetFile::kBaudRates[index] : ComSetFile::kBaudRates[0];
}

char ConnectionPanel::parityLetter() const
{
    switch (m_window.ctl(IDC_PARITY_COMBO).curSel()) {
    case 1: return 'o';
    case 2: return 'e';
    default: return 'n';
    }
}

int ConnectionPanel::address() const { return m_window.ctl(IDC_ADDRESS_COMBO).curSel() + 1; }

// Every caller (the connect button, IrDA, a serial settings write) goes on
// whatever the outcome; a failed save is said here, once for all of them.
void ConnectionPanel::writeComSet()
{
    const FileWriteResult result = m_comSet.save(baudRate(), address(), m_window.ctl(IDC_PARITY_COMBO).curSel());
    reportSaveFailure(m_host.pageUi(), m_host.log(), result);
}

// --- messages -------------------------------------------------------------

void ConnectionPanel::log(const QString &text) { m_host.log().LogLine(text); }

void ConnectionPanel::warn(const QString &text, const QString &caption)
{
    m_host.pageUi().messageBox(text, caption, tk::Icon::Warning, tk::Buttons::Ok);
}

void ConnectionPanel::refuse(const QString &text, const QString &caption)
{
    log(text);
    warn(text, caption);
}
