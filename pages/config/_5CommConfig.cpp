#include "pages/config/_5CommConfig.h"

#include "engine/TransactionEngine.h"
#include "engine/WriteOperation.h"
#include "model/RegisterBytes.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

namespace pages {

namespace {

constexpr int kBaudCodes[3] = {1, 0, 2}; // by combo index: 9600, 19200, 38400
constexpr int kMaxAddress = 247;

const QString kSettingsCaption = QStringLiteral("串口参数设置");

} // namespace

_5CommConfig::_5CommConfig(PageHost &host)
    : Page(138, host)
{
    setReadOperation(engine::Op::CommRead, IDC_READ);
    host.engine().attach(engine::Op::CommWrite, *this);
}

int _5CommConfig::baudCodeOfIndex(int index) { return index >= 0 && index < 3 ? kBaudCodes[index] : -1; }

int _5CommConfig::baudIndexOfCode(int code)
{
    for (int i = 0; i < 3; ++i)
        if (kBaudCodes[i] == code)
            return i;
    return -1;
}

// --- showing -------------------------------------------------------------------

void _5CommConfig::onInitDialog()
{
    fillLists(*this);
    showUInt(IDC_ADDRESS, m_address);
}

void _5CommConfig::fillLists(tk::Dialog &view)
{
    tk::Control &baud = view.ctl(IDC_BAUD);
    baud.resetContent();
    for (const char *text : {"9600", "19200", "38400"})
        baud.addString(QString::fromUtf8(text));

    // This page has always spelt its third parity "偶检验"; the connection
    // panel says "偶校验".
    tk::Control &parity = view.ctl(IDC_PARITY);
    parity.resetContent();
    for (const char *text : {"无校验", "奇校验", "偶检验"})
        parity.addString(QString::fromUtf8(text));
}

// A baud code the page does not know leaves the baud combo as it was; a
// parity above 2 leaves the parity combo without a selection.
void _5CommConfig::RefreshPage()
{
    Block3100Type &block = st().Block3100;
    block.discardEdits(0, 2);
    m_address = unsigned(lowByte(block.dev(reg::AddressAndParity)));
    showImages(*this, st());
}

void _5CommConfig::showImages(tk::Dialog &view, const SharedState &images)
{
    const Block3100Type &block = images.Block3100;
    const int baudIndex = baudIndexOfCode(lowByte(block.dev(reg::BaudCode)));
    if (baudIndex >= 0)
        view.ctl(IDC_BAUD).setCurSel(baudIndex);
    view.ctl(IDC_PARITY).setCurSel(highByte(block.dev(reg::AddressAndParity)));
    view.showUInt(IDC_ADDRESS, unsigned(lowByte(block.dev(reg::AddressAndParity))));
}

tk::ControlLook _5CommConfig::ctlColor(int id) const
{
    tk::ControlLook look;
    if (id == IDC_TITLE) {
        look.textColor = tk::Rgb{0, 0, 0};
        look.font = {QStringLiteral("黑体"), 15};
    }
    return look;
}

// --- editing ---------------------------------------------------------------------

void _5CommConfig::setAddressLowByte(int address)
{
    std::int32_t &addressAndParity = st().Block3100.edit(reg::AddressAndParity);
    addressAndParity = (addressAndParity & 0xFF00) | (address & 0xFF);
}

// The arrows step through 1..247 only; an address typed outside that range
// (the edit takes any byte) is stepped from where it is.
void _5CommConfig::onSpin(int id, int delta)
{
    if (id != IDC_ADDRESS_SPIN || delta == 0)
        return;
    int address = lowByte(st().Block3100.edit(reg::AddressAndParity));
    if (delta > 0 && address > 1)
        --address; // the down arrow
    else if (delta < 0 && address < kMaxAddress)
        ++address; // the up arrow
    setAddressLowByte(address);
    m_address = unsigned(address);
    showUInt(IDC_ADDRESS, m_address);
}

// Any byte is taken as typed, 0 and 248..255 included: the curtain itself
// refuses an address it cannot use.
void _5CommConfig::onEditChange(int id)
{
    if (id != IDC_ADDRESS)
        return;
    if (ddxUInt(IDC_ADDRESS, m_address, 0xFF))
        setAddressLowByte(int(m_address));
}

void _5CommConfig::onSelChange(int id)
{
    std::int32_t &settings = st().Block3100.edit(reg::AddressAndParity);
    std::int32_t &baud = st().Block3100.edit(reg::BaudCode);
    if (id == IDC_BAUD) {
        const int code = baudCodeOfIndex(ctl(IDC_BAUD).curSel());
        if (code >= 0)
            baud = (baud & 0xFF00) | code;
    } else if (id == IDC_PARITY) {
        const int index = ctl(IDC_PARITY).curSel();
        if (index >= 0)
            settings = (index << 8) | lowByte(settings);
    }
}

// --- buttons -------------------------------------------------------------------------

void _5CommConfig::onClicked(int id)
{
    if (id == IDC_READ)
        onRead();
    else if (id == IDC_WRITE)
        onWrite();
}

// The engine opens the port, reads Block3100 and refreshes the page.
void _5CommConfig::onRead()
{
    if (refuseUnconnected())
        return;
    if (st().Block3100.editsPending(0, 2)) {
        const int answer = ui().messageBox(QStringLiteral("修改的参数还没有写入到光栅\r\n你想放弃写入直接读出数据吗？"),
                                           QStringLiteral("读参数确认"), tk::Icon::Warning, tk::Buttons::OkCancel);
        if (answer != tk::IDOK)
            return;
    }
    requestRead();
}

// Only arms the write: the engine runs its steps. The three registers go out
// as they stand in the EditImage, without a question.
void _5CommConfig::onWrite()
{
    if (refuseUnconnected() || !engine().claimLine(engine::Op::CommWrite))
        return;
    SharedState &s = st();
    s.reqCommWrite = 1;
    s.stageCommWrite = CommWriteStage::Send;
    s.busyCommWrite = 1;
    tk::Control &button = ctl(IDC_WRITE);
    button.setText(QStringLiteral("下载中……"));
    button.setEnabled(false);
}

void _5CommConfig::writeSettings(std::optional<int> address, std::optional<int> baudIndex,
                                 std::optional<int> parityIndex)
{
    if (address) {
        setAddressLowByte(*address);
        m_address = unsigned(*address & 0xFF);
    }
    std::int32_t &settings = st().Block3100.edit(reg::AddressAndParity);
    std::int32_t &baud = st().Block3100.edit(reg::BaudCode);
    if (baudIndex && baudCodeOfIndex(*baudIndex) >= 0)
        baud = (baud & 0xFF00) | baudCodeOfIndex(*baudIndex);
    if (parityIndex && *parityIndex >= 0)
        settings = (*parityIndex << 8) | lowByte(settings);
    onWrite();
}

// --- the write, one step per poll slot --------------------------------------------------

void _5CommConfig::onOperationEnded(const engine::OperationOutcome &outcome)
{
    if (outcome.op == engine::Op::CommWrite)
        restoreWriteButton();
    else
        Page::onOperationEnded(outcome);
}

void _5CommConfig::step()
{
    if (!st().reqCommWrite)
        return;
    switch (st().stageCommWrite) {
    case CommWriteStage::Send: sendWrite(); break;
    case CommWriteStage::CloseAfterAcknowledgement: closeAfterAcknowledgement(); break;
    case CommWriteStage::ReopenAtNewSettings: reopenAtNewSettings(); break;
    case CommWriteStage::ReadBackUnacknowledged:
    case CommWriteStage::AwaitReadBack: finishWrite(); break;
    }
}

// Step 0: the write goes to the curtain at the settings it has now, which
// are the connection panel's.
void _5CommConfig::sendWrite()
{
    const auto notSent = [this] { abandonWrite(engine::WriteOutcome::NotSent); };
    if (!engine().lineFree() || !engine().OpenLink(notSent))
        return;
    SharedState &s = st();
    s.Block3100.copySent(0, 2);
    m_heldBefore = s.Block3100.DeviceImage;
    m_unacknowledged = false;
    log().LogLine(QStringLiteral("写入【通讯配置】参数"));
    log().LogLine(QStringLiteral("写3100【串口寄存器】地址寄存器"));
    s.gotWriteAck = 0;
    s.gotWriteException = 0;
    engine().sendWrite(Block3100Type::start, s.Block3100.EditImage.data(), 3);
    s.stageCommWrite = CommWriteStage::CloseAfterAcknowledgement;
    s.busyLink = 1;
    s.waitReply = 0;
    s.waitPoll = 0;
}

// Step 1: the curtain has taken the settings and moves to them; nothing can
// reach it until the port is reopened at the new ones, so no time-out runs
// meanwhile. The panel follows what was sent (the page's controls stay
// editable during the pause, so the EditImage may no longer be it).
void _5CommConfig::closeAfterAcknowledgement()
{
    SharedState &s = st();
    if (s.gotWriteException) {
        refuseWrite();
        return;
    }
    if (!s.gotWriteAck) {
        if (engine().writeUnacknowledged())
            readBackUnacknowledged();
        return;
    }
    s.stageCommWrite = CommWriteStage::ReopenAtNewSettings;
    log().LogLine(QStringLiteral("写入成功"));
    log().LogLine(QStringLiteral("关闭串口，等待1s"));
    s.busyLink = 0;
    engine().CloseLink();
    s.waitCommReopen = kReopenTicks;
    movePanelTo(s.Block3100.SentImage[0], s.Block3100.SentImage[1]);
}

// Step 1 without an acknowledgement: the port stays at the settings the
// write went out at. A curtain that kept its own answers there; one that
// took the new ones and moved cannot, and the reply time-out ends the write
// (nothing valid came since the write, so it runs on).
void _5CommConfig::readBackUnacknowledged()
{
    SharedState &s = st();
    m_unacknowledged = true;
    s.stageCommWrite = CommWriteStage::ReadBackUnacknowledged;
    log().LogLine(QString::fromUtf8(engine::WriteOperation::kUnacknowledgedLog));
    s.reqBlock3100Read = 1;
    s.waitPoll = 0;
}

// Step 2: the read-back goes out with the new address, baud rate and parity.
void _5CommConfig::reopenAtNewSettings()
{
    SharedState &s = st();
    if (s.waitCommReopen > 0)
        return;
    log().LogLine(QStringLiteral("以新的参数，重新打开串口"));
    // The curtain may have taken the settings: nothing is said of what it
    // holds.
    if (!engine().OpenLink([this] { abandonWrite(std::nullopt); }))
        return;
    s.reqBlock3100Read = 1;
    log().LogLine(QStringLiteral("重新读回串口参数"));
    s.stageCommWrite = CommWriteStage::AwaitReadBack;
    s.busyLink = 1;
    s.waitReply = 0;
    s.waitPoll = 0;
}

// Step 3: the read-back is stored in both images; the page's own controls
// keep what the user entered. The write button comes back once the result's
// box is closed, with the end of the write.
void _5CommConfig::finishWrite()
{
    SharedState &s = st();
    if (s.reqBlock3100Read)
        return;
    s.stageCommWrite = CommWriteStage::Send;
    s.busyCommWrite = 0;
    s.reqCommWrite = 0;
    engine().releaseLine();
    ctl(IDC_WRITE).setText(QStringLiteral("写参数"));
    movePanelTo(s.Block3100.dev(reg::AddressAndParity), s.Block3100.dev(reg::BaudCode));
    const engine::WriteOutcome outcome = reportResult();
    engine().endOperation(engine::Op::CommWrite, engine::Ending::Completed, outcome);
}

// Only settings the curtain confirmed are remembered for the next start. The
// outcome is logged when it is known, before its box waits for the user.
engine::WriteOutcome _5CommConfig::reportResult()
{
    const Block3100Type &block = st().Block3100;
    if (!block.sentMatchesDevice(0, 2)) {
        log().LogLine(QStringLiteral("串口设置失败"));
        const QString text = QStringLiteral("设置失败\r\n请重新设置");
        const bool keptItsOwn = m_unacknowledged && block.DeviceImage == m_heldBefore;
        ui().messageBox(keptItsOwn ? QStringLiteral("%1\r\n光栅仍保持写入前的参数").arg(text) : text, kSettingsCaption,
                        tk::Icon::Error, tk::Buttons::Ok);
        return engine::WriteOutcome::ReadBackDiffers;
    }
    host().rememberLineSettings();
    log().LogLine(QStringLiteral("串口设置成功"));
    ui().messageBox(QStringLiteral("设置成功"), kSettingsCaption, tk::Icon::Information, tk::Buttons::Ok);
    return engine::WriteOutcome::Verified;
}

// The port did not open (at step 0 or 2): OpenLink shows why, after this
// has ended the procedure, since ticks keep coming while its box is open.
// The curtain refused the new settings: it keeps its old ones, and so does
// the connection panel.
void _5CommConfig::refuseWrite()
{
    st().busyCommWrite = 0;
    st().reqCommWrite = 0;
    st().stageCommWrite = CommWriteStage::Send;
    engine().releaseLine();
    engine().endOperation(engine::Op::CommWrite, engine::Ending::Abandoned, engine::WriteOutcome::Refused);
    engine().reportRefusedWrite(kSettingsCaption);
}

void _5CommConfig::abandonWrite(std::optional<engine::WriteOutcome> outcome)
{
    st().busyCommWrite = 0;
    st().reqCommWrite = 0;
    engine().endOperation(engine::Op::CommWrite, engine::Ending::Abandoned, outcome);
}

void _5CommConfig::restoreWriteButton()
{
    tk::Control &button = ctl(IDC_WRITE);
    button.setText(QStringLiteral("写参数"));
    button.setEnabled(true);
}

// An address outside 1..247 or a parity above 2 leaves that combo without a
// selection, an unknown baud code leaves the baud combo as it is.
void _5CommConfig::movePanelTo(int reg3100, int reg3101)
{
    const int baudIndex = baudIndexOfCode(lowByte(reg3101));
    host().showLineSettings(lowByte(reg3100) - 1, baudIndex >= 0 ? std::optional<int>(baudIndex) : std::nullopt,
                            highByte(reg3100));
}

} // namespace pages
