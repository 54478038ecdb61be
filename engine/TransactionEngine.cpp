#include "engine/TransactionEngine.h"

#include "engine/TickPacer.h"

#include "link/CSerialPort.h"
#include "link/PreciseScheduler.h"
#include "link/RtuFraming.h"
#include "model/SharedState.h"
#include "toolkit/UiServices.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <algorithm>
#include <utility>

namespace engine {

// Kit errors raised while one of these lives are shown when the last one
// goes.
struct TransactionEngine::KitErrorHold {
    // Holds nest: OpenLink called inside a tick raises the count to 2, and its end brings it back
    // to 1 without showing anything.
    explicit KitErrorHold(TransactionEngine &engine)
        : e(engine)
    {
        ++e.m_kitErrorHolds;
    }
    ~KitErrorHold()
    {
        if (--e.m_kitErrorHolds == 0)
            e.flushKitErrors();
    }
    TransactionEngine &e;
};

TransactionEngine::TransactionEngine(SharedState &st, CSerialPort &port, tk::UiServices &ui, EngineHost &host)
    : m_st(st)
    , m_port(port)
    , m_ui(ui)
    , m_host(host)
    , m_master(port)
    , m_frameLog(st, host)
    , m_store(st)
    , m_dispatcher(*this)
    , m_reads(*this)
    , m_readAll(*this)
    , m_timeout(*this)
    , m_timerContext(std::make_unique<QObject>())
{
    for (const WriteOperation::Row &texts : WriteOperation::rows()) {
        m_writes.push_back(std::make_unique<WriteOperation>(texts, *this));
        attach(texts.op, *m_writes.back());
    }
    setScheduler(modbus::preciseScheduler(*m_timerContext));
    m_master.setListener(this);
    m_port.onError = [this](const QString &caption, const QString &text) { kitError(caption, text); };
}

// The port is only referenced and can outlive the engine, so the handler that captured this must
// be taken off it.
TransactionEngine::~TransactionEngine()
{
    m_port.onError = nullptr;
    m_master.setListener(nullptr);
}

// --- the tick ------------------------------------------------------------------

// A chunk finds the counts as a tick every tick would have left them: the
// ticks let pass before it run first.
void TransactionEngine::onRxChunk(const std::uint8_t *bytes, int count)
{
    catchUp();
    m_master.onRxChunk(bytes, count);
    lineMoved();
}

void TransactionEngine::catchUp()
{
    if (m_pacer)
        m_pacer->catchUp();
}

void TransactionEngine::lineMoved()
{
    if (m_pacer)
        m_pacer->replan();
}

void TransactionEngine::tick()
{
    // Opening a network port waits in an event loop in which ticks keep
    // coming; nothing moves until the port is open or has failed.
    if (m_opening)
        return;
    KitErrorHold hold(*this);
    m_master.tick();
    // The port list holds still while a connect or a search works through
    // it; a change shows once they are over.
    if (!m_st.connected && !m_st.busyConnect && !m_st.busyAutoAddress)
        m_host.scanPorts();
    superviseReply();
    countDown();
    if (m_st.busyAutoAddress)
        m_host.autoAddressStep();

    // A box opened inside a poll slot runs ticks of its own; they frame,
    // count and time out as usual, but the next slot waits until this one
    // has finished.
    if (m_inPollSlot)
        return;
    if (fastLine()) {
        if (m_master.lineFree() && !slotsHeld())
            runPollSlot();
        return;
    }
    if (++m_st.waitPoll <= m_st.PollIntervalTicks)
        return;
    // A reply is still awaited or coming in: the slot waits for the line.
    if (!m_master.lineFree() || slotsHeld()) {
        m_st.waitPoll = m_st.PollIntervalTicks;
        m_slotWaiting = true;
        return;
    }
    runPollSlot();
}

// The counter and the waiting mark are reset before the slot runs, because a box inside it lets
// further ticks count and those must start from zero.
void TransactionEngine::runPollSlot()
{
    m_st.waitPoll = 0;
    m_slotWaiting = false;
    m_inPollSlot = true;
    pollSlot();
    m_inPollSlot = false;
}

// --- the pace -------------------------------------------------------------------

void TransactionEngine::setScheduler(Scheduler scheduler)
{
    m_scheduler = scheduler;
    m_master.setScheduler(std::move(scheduler));
}

int TransactionEngine::interFrameGapUs(int baudRate, char parity)
{
    return modbus::interFrameGapUs(baudRate, modbus::characterBits(parity));
}

// The IrDA adapter needs its slower pace: it always polls by slots.
bool TransactionEngine::fastLine() const { return m_liveRefresh == LiveRefresh::Fast && !m_st.irdaMode; }

ProbeLine TransactionEngine::probeLine() const
{
    ProbeLine line;
    const serial::PortName::Kind kind = m_port.portKind();
    if (kind == serial::PortName::Kind::Gateway)
        line.kind = ProbeLine::Kind::Gateway;
    // A network serial server's round trip is the network's: until the line
    // check has measured it, it gets an unmeasured adapter's window.
    else if (m_probePseudoTerminal)
        line.kind = ProbeLine::Kind::NoAdapter;
    line.baudRate = m_port.baudRate();
    line.parity = m_port.parity();
    line.tunedAllowanceUs = m_probeAllowanceUs;
    line.pseudoTerminal = m_probePseudoTerminal;
    return line;
}

long long TransactionEngine::probeWindowUs() const { return fastLine() ? probeWindowFor(probeLine()).windowUs : 0; }

long long TransactionEngine::probeAllowanceUs() const { return probeWindowFor(probeLine()).allowanceUs; }

void TransactionEngine::lineFreed()
{
    if (!fastLine() || m_slotAfterLineFreed || !m_scheduler)
        return;
    m_slotAfterLineFreed = true;
    m_scheduler(0, [this] { afterLineFreed(); });
}

// Outside the receive handler, so that a box a step shows never opens
// inside it.
void TransactionEngine::afterLineFreed()
{
    m_slotAfterLineFreed = false;
    if (!m_master.lineFree() || m_inPollSlot || m_opening || !fastLine())
        return;
    KitErrorHold hold(*this);
    // A search's next probe follows its last one's window at once.
    if (m_st.busyAutoAddress)
        m_host.autoAddressStep();
    if (m_master.lineFree() && !slotsHeld())
        runPollSlot();
}

// Only while a request is on the line: a free line runs a poll slot on the
// next tick at the fast pace, and its own counts are the slot's business.
int TransactionEngine::countingTicksAhead() const
{
    if (m_opening || m_inPollSlot || m_slotAfterLineFreed || !m_kitErrors.empty())
        return 0;
    if (m_master.lineFree() || m_st.busyAutoAddress || m_port.isBroken())
        return 0;
    // Not connected, every tick looks at the port list.
    if (!m_st.connected && !m_st.busyConnect)
        return 0;
    int ahead = m_master.countingTicksAhead();
    // The tick that takes waitReply past ReplyTimeoutTicks ends the wait.
    if (m_st.busyLink)
        ahead = std::min(ahead, std::max(0, m_st.ReplyTimeoutTicks - m_st.waitReply));
    return ahead;
}

bool TransactionEngine::needsTicks() const
{
    if (!m_master.lineFree() || m_st.busyLink || slotsHeld())
        return true;
    if (m_st.waitCommReopen > 0 || m_st.waitBaudSwitch > 0 || m_st.waitCalibrationStop > 0)
        return true;
    if (Operations::holder(m_st))
        return true;
    for (const OperationRow &entry : Operations::all())
        for (std::int32_t SharedState::*flag : entry.clearedByTimeOut)
            if (flag && m_st.*flag)
                return true;
    // An operation or a block read asked for and not yet started.
    for (const OperationRow &entry : Operations::all())
        if (entry.request && m_st.*entry.request)
            return true;
    for (const RegisterBlockRow &block : kRegisterBlocks)
        if (m_st.*block.readRequest)
            return true;
    return false;
}

// Counts only while busyLink is set. With a limit of 100, the time-out runs on the 101st tick
// since waitReply was last reset.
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
    if (m_slotHoldTicks > 0)
        --m_slotHoldTicks;
}

// At most one read, then every operation's step, in the order of the
// operations table.
void TransactionEngine::pollSlot()
{
    m_dispatcher.dispatch();
    for (const OperationRow &row : Operations::all()) {
        if (row.kind == OpKind::PageRead)
            m_reads.start(row);
        else if (LineProcedure *procedure = m_procedures[std::size_t(row.op)])
            procedure->step();
    }
}

// Only the pointer is kept, so the procedure must live as long as slots can run. Attaching again
// for the same operation replaces the earlier one.
void TransactionEngine::attach(Op op, LineProcedure &procedure) { m_procedures[std::size_t(op)] = &procedure; }

// --- replies -------------------------------------------------------------------------

TrafficTime realTrafficTime()
{
    // The timer starts at the first call, so monotonicUs has no meaning by itself; only
    // differences between two readings do.
    static QElapsedTimer monotonic = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return {QDateTime::currentMSecsSinceEpoch(), monotonic.nsecsElapsed() / 1000};
}

TrafficTime TransactionEngine::trafficNow() const { return m_trafficClock ? m_trafficClock() : realTrafficTime(); }

// A request sent at 5000 and answered at 47000 gives 42000 microseconds. Without an awaited
// request or a known sending time the result is -1.
std::int64_t TransactionEngine::roundTripSince(const TrafficTime &now, bool awaited) const
{
    return awaited && m_sentAtUs >= 0 ? now.monotonicUs - m_sentAtUs : -1;
}

void TransactionEngine::requestSent(const modbus::Request &request)
{
    m_frameLog.sent(request);
    lineMoved(); // written from the gap's timer: the wait for its reply may start sleeping
    if (m_traffic) {
        const TrafficTime now = trafficNow();
        m_sentAtUs = now.monotonicUs;
        m_traffic->requestSent(now, request);
    }
}

void TransactionEngine::requestNotSent(const modbus::Request &request, const QString &reason)
{
    m_frameLog.notSent(request, reason);
    if (m_traffic)
        m_traffic->requestNotSent(trafficNow(), request, reason);
}

void TransactionEngine::frameReceived(const QByteArray &frame, const modbus::Judgement &judgement,
                                      const modbus::Request *inFlight)
{
    m_frameLog.received(frame, judgement);
    if (m_st.busyAutoAddress && fastLine() && judgement.verdict != modbus::Verdict::ReadReply)
        if (const int address = lateProbeAnswer(frame))
            m_host.autoAddressHeardLate(address);
    if (m_traffic) {
        const TrafficTime now = trafficNow();
        m_traffic->frameReceived(now, frame, judgement, inFlight, roundTripSince(now, inFlight != nullptr));
    }
    switch (judgement.verdict) {
    case modbus::Verdict::ReadReply:
        m_st.waitReply = 0;
        m_gatewayFailure.reset();
        m_foreignAddress.reset();
        afterReadReply(m_store.store(*inFlight, frame));
        break;
    case modbus::Verdict::WriteAck:
        m_st.waitReply = 0;
        m_gatewayFailure.reset();
        m_foreignAddress.reset();
        m_st.gotWriteAck = 1;
        break;
    case modbus::Verdict::GatewayFailure:
        // As a reply lost on a serial line: a read goes out again a slot
        // later, a write is read back to learn whether the curtain got it,
        // and the time-out says what was heard.
        m_gatewayFailure = judgement.exceptionCode;
        if (inFlight->function == modbus::kWriteMultiple)
            m_writeUnacknowledged = true;
        holdSlotsAfterException(*inFlight);
        break;
    case modbus::Verdict::ExceptionReply:
        // A refused write ends its operation at its next step; a refused
        // read is asked again, a slot later, until the time-out.
        if (inFlight->function == modbus::kWriteMultiple) {
            m_st.gotWriteException = 1;
            m_st.writeExceptionCode = judgement.exceptionCode;
        }
        holdSlotsAfterException(*inFlight);
        break;
    case modbus::Verdict::WrongTransaction:
        // A gateway answers in order: behind its late answer to an earlier
        // request, the answer to this one follows within a slot if it comes
        // at all. It is asked again then, not at the time-out.
        m_master.limitReplyWindow(m_st.PollIntervalTicks + 1);
        break;
    case modbus::Verdict::WrongAddress: noteForeignAddress(frame, *inFlight); break;
    default: break;
    }
    if (m_master.lineFree())
        lineFreed();
}

// The address of a frame that is a whole answer to a probe (one register
// read), or 0.
int TransactionEngine::lateProbeAnswer(const QByteArray &frame)
{
    if (frame.size() < 7 || frame[1] != char(modbus::kReadHolding) || frame[2] != 2 || !modbus::crcMatches(frame, 5))
        return 0;
    return std::uint8_t(frame[0]);
}

void TransactionEngine::holdSlotsAfterException(const modbus::Request &refused)
{
    if (refused.function != modbus::kWriteMultiple)
        m_slotHoldTicks = m_st.PollIntervalTicks + 1;
}

// Only a whole frame names the address it came from: a damaged address
// byte names no curtain.
void TransactionEngine::noteForeignAddress(const QByteArray &frame, const modbus::Request &inFlight)
{
    if (inFlight.framing == modbus::Framing::Mbap)
        m_foreignAddress = modbus::readMbapHeader(frame)->unitId;
    else if (modbus::wholeRtuFrameAt(frame))
        m_foreignAddress = std::uint8_t(frame[0]);
}

// An adapter that hears what it sends is told once a connection: after
// that its echo is as silent as the line.
void TransactionEngine::echoReceived(const modbus::Request &)
{
    if (!std::exchange(m_echoLogged, true))
        log("接收数据为本机发送数据的回显（RS-485本地回显），已丢弃");
}

// The block stays requested and goes out again; a write is read back.
void TransactionEngine::replyMissing(const modbus::Request &request)
{
    if (request.function == modbus::kWriteMultiple)
        m_writeUnacknowledged = true;
    if (m_traffic) {
        const TrafficTime now = trafficNow();
        m_traffic->replyMissing(now, request, roundTripSince(now, true));
    }
    lineFreed();
}

// After every stored read reply.
void TransactionEngine::afterReadReply(std::optional<BlockId> stored)
{
    if (stored)
        noteStored(*stored);
    if (stored == BlockId::Block3100 && m_st.busyAutoAddress)
        m_host.autoAddressFound();
    if (stored)
        m_readAll.blockStored(*stored);
    if (m_st.busyLivePoll)
        m_host.liveDataArrived();
    m_reads.completeFinished();
}

// Every operation that runs when a block is stored has read it.
void TransactionEngine::noteStored(BlockId stored)
{
    for (const OperationRow &row : Operations::all())
        if (m_st.*row.busy)
            m_readBy[std::size_t(row.op)].add(stored);
}

void TransactionEngine::endOperation(Op op, Ending ending, std::optional<WriteOutcome> write)
{
    const BlockSet read = std::exchange(m_readBy[std::size_t(op)], {});
    m_host.operationEnded({op, ending, write, read});
}

// --- the line --------------------------------------------------------------------------

bool TransactionEngine::claimLine(Op op)
{
    catchUp();
    // A replay shows a recording: nothing may be written to a curtain that
    // is not there, and the recording must stay as it was.
    if (Operations::row(op).writes && m_port.backend().refusesWrites()) {
        log(QStringLiteral("回放中，不向光栅写入"));
        box(QStringLiteral("正在回放录像，不能向光栅写入参数\r\n没有发送任何数据"), QStringLiteral("回放"),
            tk::Icon::Warning);
        return false;
    }
    const std::optional<Op> other = Operations::otherHolder(m_st, op);
    if (!other) {
        m_readBy[std::size_t(op)] = {};
        return true;
    }
    const QString name = QString::fromUtf8(Operations::row(*other).name);
    log(QStringLiteral("正在%1，请等待其结束后再试").arg(name));
    box(QStringLiteral("正在%1……\r\n请等待其结束后再试").arg(name), QStringLiteral("通讯忙"), tk::Icon::Warning);
    return false;
}

// A port that does not open shows at most two boxes: the kit's, naming the
// cause with what to do about it, then the failure box.
bool TransactionEngine::OpenLink(const std::function<void()> &beforeBox)
{
    catchUp();
    KitErrorHold hold(*this);
    auto fail = [&](QString text, const QString &caption, const OpenFailureAdvice &advice) {
        if (beforeBox)
            beforeBox();
        if (!advice.whatToDo.isEmpty()) {
            if (m_kitErrors.empty())
                m_kitErrors.emplace_back(QStringLiteral("串口提示"), advice.whatToDo);
            else
                m_kitErrors.front().second += QStringLiteral("\r\n") + advice.whatToDo;
        }
        if (!advice.failureText.isEmpty())
            text = advice.failureText;
        flushKitErrors();
        log(text);
        box(text, caption, tk::Icon::Warning);
        return false;
    };
    if (!m_st.portsAvailable)
        return fail(QStringLiteral("没有选择串口"), QStringLiteral("串口"), {});

    const LinkSettings settings = m_host.linkSettings();
    auto toEngine = [this](const std::uint8_t *bytes, const RxChunkInfo &info) {
        onRxChunk(bytes, int(info.byteCount));
    };
    m_opening = true;
    const int opened = m_port.InitPort(toEngine, settings.portName, unsigned(settings.baudRate), settings.parity);
    m_opening = false;
    if (!opened) {
        m_host.portDidNotOpen();
        return fail(QStringLiteral("没有发现此串口或被占用"), QStringLiteral("串口打开失败"),
                    m_host.adviseOpenFailure());
    }
    m_master.reset();
    m_gatewayFailure.reset();
    m_foreignAddress.reset();
    m_port.StartMonitoring();
    m_host.showLinkOpen(true);
    return true;
}

void TransactionEngine::CloseLink()
{
    catchUp();
    m_master.reset();
    m_port.ClosePort();
    m_host.showLinkOpen(false);
    lineMoved();
}

void TransactionEngine::releaseLine()
{
    // A caller that has not yet cleared its busy flag would be found here as the holder, and the
    // port would stay open.
    if (Operations::holder(m_st))
        return;
    m_st.busyLink = 0;
    CloseLink();
}

// --- requests ----------------------------------------------------------------------------

// With the ticks paced, the master knows how long the quiet that ends a
// frame lasts, and the port may hold a reply's bytes inside it.
void TransactionEngine::setTickPacer(TickPacer *pacer)
{
    m_pacer = pacer;
    m_master.setTickIntervalMs(pacer ? pacer->intervalMs() : 0);
}

int TransactionEngine::deviceAddress() const { return m_host.deviceAddress(); }

bool TransactionEngine::send(const modbus::Request &request, int replyWindowTicks)
{
    KitErrorHold hold(*this);
    return m_master.send(request, replyWindowTicks);
}

// A request is awaited until the next poll slot, when a lost reply is asked
// for again. Over TCP nothing is lost on the way: a gateway answers every
// request, with the registers or, once its own line has timed out (often
// after a second or more), with its exception; asking again before that
// would only queue requests at the gateway and drop its answer as late. The
// reply time-out still ends the operation.
bool TransactionEngine::sendRead(int function, int startRegister, int count)
{
    const bool gateway = m_port.portKind() == serial::PortName::Kind::Gateway;
    return send(modbus::Request::read(deviceAddress(), function, startRegister, count),
                gateway ? m_st.ReplyTimeoutTicks : m_st.PollIntervalTicks + 1);
}

bool TransactionEngine::sendProbe(ProbeWait wait)
{
    KitErrorHold hold(*this);
    long long windowUs = 0;
    if (fastLine() && wait == ProbeWait::Window)
        windowUs = probeWindowUs();
    else if (fastLine() && wait == ProbeWait::LastOfWalk)
        windowUs = lastProbeWindowUs(probeLine());
    return m_master.send(modbus::Request::read(deviceAddress(), modbus::kReadHolding, 0x3100, 1),
                         m_st.ProbeIntervalTicks, windowUs);
}

int TransactionEngine::writeAcknowledgementTicks() const
{
    return std::min(4 * (m_st.PollIntervalTicks + 1), m_st.ReplyTimeoutTicks / 2);
}

// A write is not sent twice: once its acknowledgement's window has closed,
// the operation reads the registers back to learn what the curtain took.
bool TransactionEngine::sendWrite(int startRegister, const std::int32_t *values, int count)
{
    m_writeUnacknowledged = false;
    return send(modbus::Request::write(deviceAddress(), startRegister, values, count), writeAcknowledgementTicks());
}

void TransactionEngine::reportRefusedWrite(const QString &caption)
{
    // 0x90 is the Modbus function 0x10, write multiple registers, with the exception bit 0x80 set.
    const QString refusal = FrameLog::refusalText(0x90, std::uint8_t(m_st.writeExceptionCode));
    m_st.gotWriteException = 0;
    log(QStringLiteral("光栅拒绝写入：") + refusal);
    box(QStringLiteral("光栅拒绝写入\r\n%1").arg(refusal), caption, tk::Icon::Error);
}

// --- read-all ----------------------------------------------------------------------------

void TransactionEngine::onReadAll()
{
    catchUp();
    m_readAll.onReadAll();
}

void TransactionEngine::startConnectSequence(std::optional<BlockSet> reads)
{
    catchUp();
    m_echoLogged = false;
    m_readAll.startConnect(reads);
}

// --- messages -----------------------------------------------------------------------------

void TransactionEngine::log(const QString &text) { m_host.LogLine(text); }
void TransactionEngine::log(const char *text) { m_host.LogLine(QString::fromUtf8(text)); }

// Returns only once the box is closed. A log line written after it therefore appears after the
// user has answered.
int TransactionEngine::box(const QString &text, const QString &caption, tk::Icon icon)
{
    return m_ui.messageBox(text, caption, icon, tk::Buttons::Ok);
}

void TransactionEngine::kitError(const QString &caption, const QString &text)
{
    catchUp();
    m_kitErrors.emplace_back(caption, text);
    if (m_kitErrorHolds == 0)
        flushKitErrors();
    lineMoved();
}

// The kit's boxes: error icon, no owner.
void TransactionEngine::flushKitErrors()
{
    while (!m_kitErrors.empty()) {
        // The entry is copied and removed before its box opens, since ticks under the box may add
        // to the list or flush it.
        const auto [caption, text] = m_kitErrors.front();
        m_kitErrors.erase(m_kitErrors.begin());
        box(text, caption, tk::Icon::Error);
    }
}

} // namespace engine
