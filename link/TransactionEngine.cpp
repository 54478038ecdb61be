#include "link/TransactionEngine.h"

#include "app/CKESTRADlg.h"
#include "link/ModbusRequest.h"

#include <algorithm>

namespace {

// What every operation passes when it opens the port: 8 data bits, one
// stop bit, received characters and CTS changes as events, a 512-byte
// write buffer and 1000 for each of the five time-outs.
constexpr unsigned kDataBits = 8;
constexpr unsigned kOneStopBit = 0;
constexpr unsigned kEventMask = 0x0001 | 0x0008;
constexpr unsigned kWriteBufferSize = 512;
constexpr unsigned kPortTimeout = 1000;

} // namespace

TransactionEngine::TransactionEngine(CKESTRADlg &dlg)
    : m_dlg(dlg)
    , m_st(dlg.state())
    , m_store(m_st)
    , m_validator(dlg, m_store)
    , m_dispatcher(*this, m_st, dlg.log())
    , m_reads(*this, dlg)
    , m_systemWrite(WriteOperation::kSystem, *this, dlg)
    , m_analogWrite(WriteOperation::kAnalog, *this, dlg)
    , m_discreteWrite(WriteOperation::kDiscrete, *this, dlg)
    , m_writeAll(WriteOperation::kWriteAll, *this, dlg)
    , m_readAll(*this, dlg)
    , m_timeout(*this, dlg)
{
}

// --- receiving -------------------------------------------------------------

// Bytes beyond RxBuffer's size before the line falls quiet are dropped; the
// frame then fails its check and the block is asked for again.
void TransactionEngine::OnRxChunk(const std::uint8_t *bytes, int count)
{
    if (count <= 0)
        return;
    m_st.QuietTicks = 0;
    const int room = SharedState::kBufferSize - m_st.RxCount;
    const int taken = std::clamp(count, 0, room);
    std::copy_n(bytes, taken, m_st.RxBuffer.begin() + m_st.RxCount);
    m_st.RxCount += taken;
}

// --- the tick ----------------------------------------------------------------

void TransactionEngine::Tick()
{
    if (m_st.QuietTicks < kQuietTicksCeiling)
        ++m_st.QuietTicks;
    frameByQuiet();
    if (!m_st.connected)
        m_dlg.panel().ScanPorts();
    superviseReply();
    countDown();
    if (m_st.busyAutoAddress)
        m_dlg.panel().AutoAddressStep();

    // A box opened inside a poll slot runs ticks of its own; they frame,
    // count and time out as usual, but the next slot waits until this one
    // has finished.
    if (m_inPollSlot)
        return;
    if (++m_st.waitPoll <= m_st.PollIntervalTicks)
        return;
    m_st.waitPoll = 0;
    m_inPollSlot = true;
    pollSlot();
    m_inPollSlot = false;
}

// A reply is complete after ten quiet ticks; fewer than four bytes followed
// by that silence are discarded.
void TransactionEngine::frameByQuiet()
{
    if (m_st.QuietTicks < kQuietTicksForFrame)
        return;
    if (m_st.RxCount >= kMinFrameLength)
        processFrame();
    else
        m_st.RxCount = 0;
}

void TransactionEngine::processFrame()
{
    std::copy_n(m_st.RxBuffer.begin(), m_st.RxCount, m_st.RxFrame.begin());
    m_st.RxFrameLength = m_st.RxCount;
    // The buffer is free again before anything below can show a box.
    m_st.RxCount = 0;
    if (m_validator.validate() != ReplyValidator::Verdict::ReadReply)
        return;
    afterReadReply(m_store.store());
}

// After every valid read reply, stored or not.
void TransactionEngine::afterReadReply(int storedBlock)
{
    if (storedBlock == 0x3100 && m_st.busyAutoAddress)
        m_dlg.panel().AutoAddressFound();
    if (storedBlock == 0x4300)
        m_readAll.complete();
    if (m_st.busyLivePoll)
        m_dlg.page1().RefreshPage();
    m_reads.completeFinished();
}

void TransactionEngine::superviseReply()
{
    if (!m_st.busyLink)
        return;
    if (++m_st.waitReply > m_st.ReplyTimeoutTicks)
        m_timeout.run();
}

void TransactionEngine::countDown()
{
    for (std::int32_t *countdown : {&m_st.waitCommReopen, &m_st.waitBaudSwitch, &m_st.waitCalibrationStop})
        if (*countdown > 0)
            --*countdown;
}

// At most one read, then every operation's step, in a fixed order.
void TransactionEngine::pollSlot()
{
    m_dispatcher.dispatch();

    _1MeasurementData &measurement = m_dlg.page1();
    measurement.SamplingStep();
    measurement.MaskApplyStep();
    measurement.CalibrationStep();

    m_reads.start(ReadOperations::Diagnostics);
    m_reads.start(ReadOperations::Version);
    m_reads.start(ReadOperations::Comm);
    if (m_st.reqCommWrite)
        m_dlg.page5().CommWriteStep();
    m_reads.start(ReadOperations::System);
    m_systemWrite.step();
    m_reads.start(ReadOperations::Analog);
    m_analogWrite.step();
    m_reads.start(ReadOperations::Discrete);
    m_discreteWrite.step();
    m_writeAll.step();
}

// --- the port ----------------------------------------------------------------

bool TransactionEngine::OpenLink() { return OpenLink({}); }

bool TransactionEngine::OpenLink(const std::function<void()> &beforeBox)
{
    ConnectionPanel &panel = m_dlg.panel();
    auto fail = [&](const QString &text, const QString &caption) {
        if (beforeBox)
            beforeBox();
        m_dlg.ui().messageBox(text, caption, tk::Icon::Warning, tk::Buttons::Ok);
        m_dlg.log().LogLine(text);
        return false;
    };
    if (!m_st.portsAvailable)
        return fail(QStringLiteral("没有选择串口"), QStringLiteral("串口"));

    CSerialPort &port = m_dlg.port();
    auto toWindow = [this](const std::uint8_t *bytes, const RxChunkInfo &info) { m_dlg.OnSerialRxData(bytes, info); };
    const int opened = port.InitPort(toWindow, panel.selectedPortName(), unsigned(panel.baudRate()),
                                     panel.parityLetter(), kDataBits, kOneStopBit, kEventMask, kWriteBufferSize,
                                     kPortTimeout, kPortTimeout, kPortTimeout, kPortTimeout, kPortTimeout);
    if (!opened)
        return fail(QStringLiteral("没有发现此串口或被占用"), QStringLiteral("串口打开失败"));
    port.StartMonitoring();
    panel.SetLinkBitmap(true);
    return true;
}

void TransactionEngine::CloseLink()
{
    m_dlg.port().ClosePort();
    m_dlg.panel().SetLinkBitmap(false);
}

// --- requests ----------------------------------------------------------------

int TransactionEngine::deviceAddress() const { return m_dlg.ctl(IDC_ADDRESS_COMBO).curSel() + 1; }

void TransactionEngine::SendRequest(int length)
{
    std::uint8_t *tx = m_st.TxBuffer.data();
    ModbusRequest::appendCrc(tx, length);
    if (tx[1] == ModbusRequest::kReadHolding || tx[1] == ModbusRequest::kReadInput)
        m_store.noteReadRequest((tx[4] << 8) | tx[5]);
    ++m_st.TxFrameCount;
    m_st.TxByteCount += length;

    QString line = QStringLiteral("发送数据") + QString::number(std::int32_t(m_st.TxFrameCount)) + QLatin1Char(':');
    for (int i = 0; i < length; ++i)
        line += QString::asprintf("%02X ", tx[i]);
    m_dlg.log().LogLine(line);

    m_dlg.port().WriteToPort(tx, length);
    m_validator.refreshBoundControls();
}

void TransactionEngine::sendRead(int function, int startRegister, int count)
{
    m_st.TxLength = ModbusRequest::buildRead(m_st.TxBuffer.data(), deviceAddress(), function, startRegister, count);
    m_st.PendingBlock = startRegister;
    SendRequest(m_st.TxLength);
}

void TransactionEngine::sendWrite(int startRegister, const std::int32_t *values, int count)
{
    m_st.TxLength = ModbusRequest::buildWrite(m_st.TxBuffer.data(), deviceAddress(), startRegister, values, count);
    SendRequest(m_st.TxLength);
}

// --- read-all ----------------------------------------------------------------

void TransactionEngine::OnReadAll() { m_readAll.OnReadAll(); }
void TransactionEngine::startConnectSequence() { m_readAll.startConnect(); }
