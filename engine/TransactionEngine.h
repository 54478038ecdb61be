#pragma once

#include "engine/EngineHost.h"
#include "engine/FrameLog.h"
#include "engine/OperationOutcome.h"
#include "engine/Operations.h"
#include "engine/ProbeWindow.h"
#include "engine/ReadAllSequence.h"
#include "engine/ReadDispatcher.h"
#include "engine/ReadOperations.h"
#include "engine/ReplyStore.h"
#include "engine/ReplyTimeout.h"
#include "engine/TrafficObserver.h"
#include "engine/WriteOperation.h"
#include "link/ModbusMaster.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSerialPort;
class QObject;
struct SharedState;

namespace tk {
class UiServices;
}

namespace engine {

class TickPacer;

// Runs every exchange with the curtain, one tick at a time, through the
// line's owner (the Modbus master): dispatches block reads by priority in
// poll slots, stores the replies, advances the operations' stages, and ends
// waiting operations by the reply time-out.
//
// The port is open only while an operation runs: each opens it (OpenLink) at
// its start and lets go of it at its end, whatever the end. One operation
// holds the line at a time (claimLine); a poll slot waits while a reply is
// awaited, so a read never goes out over another's reply.
class TransactionEngine : private modbus::ModbusMaster::Listener {
public:
    // How live data is polled: one read per poll slot, or the next read as
    // soon as the line is free and the inter-frame gap has passed.
    enum class LiveRefresh { Standard, Fast };

    // Runs `call` after `delayUs` microseconds of real time: Qt's precise
    // timers unless a test sets its own. Whatever it does, the ticks move
    // everything on as well, and the line's owner never sends early.
    using Scheduler = modbus::Scheduler;

    TransactionEngine(SharedState &st, CSerialPort &port, tk::UiServices &ui, EngineHost &host);
    ~TransactionEngine();

    TransactionEngine(const TransactionEngine &) = delete;
    TransactionEngine &operator=(const TransactionEngine &) = delete;

    // One tick (the main window's timer handler).
    void tick();
    // A received chunk, as the serial kit hands it over.
    void onRxChunk(const std::uint8_t *bytes, int count);

    // --- the line ------------------------------------------------------
    // The one rule for a command that needs the line: when another
    // operation holds it, a box names that operation, nothing is sent and
    // the answer is false.
    bool claimLine(Op op);
    // True when no reply is awaited or coming in.
    bool lineFree() const { return m_master.lineFree(); }

    // Opens the port with the connection panel's settings; the two failure
    // boxes and log lines otherwise. `beforeBox` runs first when the port
    // does not open, since ticks keep coming while a box is open.
    bool OpenLink(const std::function<void()> &beforeBox = {});
    // Closes the port and shows the port-closed picture.
    void CloseLink();
    // For an operation that has cleared its busy flag: the reply time-out is
    // disarmed and the port closed, unless another operation still holds
    // the line.
    void releaseLine();

    // --- requests ------------------------------------------------------
    // The device address of every request.
    int deviceAddress() const;
    // Builds and sends a read, awaited for one poll slot. False when it did
    // not go out (the failure is logged).
    bool sendRead(int function, int startRegister, int count);
    // How long an auto-address probe is awaited at the fast pace: its
    // window (probeWindowUs); the last address of a walk at least as long
    // as an unmeasured adapter may hold an answer back (no next probe is
    // left to hear a late one in); a patient one (the confirmation of an
    // answer) for ProbeIntervalTicks. At the standard pace every probe
    // waits ProbeIntervalTicks.
    enum class ProbeWait { Window, LastOfWalk, Patient };
    // The auto-address probe: one register of Block3100.
    bool sendProbe(ProbeWait wait = ProbeWait::Window);
    // Builds and sends a write of `count` registers from `values`, its
    // acknowledgement awaited for writeAcknowledgementTicks().
    bool sendWrite(int startRegister, const std::int32_t *values, int count);
    // How long a write's acknowledgement is awaited: four poll slots (about
    // a second, far beyond a slow curtain's answer), and never more than
    // half the reply time-out, which leaves the read-back that must then
    // tell what the curtain holds time for several attempts.
    int writeAcknowledgementTicks() const;
    // The write sent last went unacknowledged: its window closed with no
    // valid acknowledgement (lost, damaged, late or out of turn), or a
    // gateway answered for the curtain. Only reading the registers back
    // tells what the curtain holds now.
    bool writeUnacknowledged() const { return m_writeUnacknowledged; }

    // --- sequences -----------------------------------------------------
    // Menu 32771 "读取所有参数".
    void onReadAll();
    // The connect sequence, run by the connect button once the port is
    // open: every block requested, busyConnect, busyLink, waitReply = 0, and
    // the log line "开始连接光栅". A connect that needs fewer blocks (a
    // one-shot command reading one page) requests only `reads`, the first
    // of them answering for the curtain, and is complete once they are in.
    void startConnectSequence(std::optional<BlockSet> reads = std::nullopt);
    // A stage machine (a page's, or a range write), advanced in its
    // operation's place in every poll slot.
    void attach(Op op, LineProcedure &procedure);

    // --- the pace ------------------------------------------------------
    // Standard: every operation moves one step per poll slot. Fast (not
    // through the IrDA adapter, which needs the slow pace): a slot runs as
    // soon as the line is free, so every operation's requests follow one
    // another with only the inter-frame gap between them, and a probe of
    // the search waits only as long as the line needs for an answer.
    void setLiveRefresh(LiveRefresh mode) { m_liveRefresh = mode; }
    LiveRefresh liveRefresh() const { return m_liveRefresh; }
    bool fastLine() const;
    void setScheduler(Scheduler scheduler);
    // The quiet time between two frames at a baud rate: 3.5 characters
    // (of 11 bits: with a parity bit, unless the parity is given), and
    // 1.75 ms above 19200 baud.
    static int interFrameGapUs(int baudRate, char parity = 'e');
    // How long a probe waits for its answer at the fast pace, in µs of
    // line time from its writing (engine/ProbeWindow); 0 at the standard
    // pace, where a probe waits ProbeIntervalTicks.
    long long probeWindowUs() const;
    // What a probe allows for the first byte of the answer to reach the
    // program, once its request has left (or from the writing, on a line
    // without an adapter): what the line check measured for the adapter in
    // use once it was applied (setProbeAllowanceUs, 0 for none), else the
    // line's own minimum where no adapter stands between, else enough for an
    // unmeasured adapter.
    long long probeAllowanceUs() const;
    // `pseudoTerminal`: the port chosen is one (no adapter, and a request
    // takes no time on it).
    void setProbeAllowanceUs(long long allowanceUs, bool pseudoTerminal = false)
    {
        m_probeAllowanceUs = allowanceUs;
        m_probePseudoTerminal = pseudoTerminal;
    }
    // The line the probes go out on now.
    ProbeLine probeLine() const;

    // True while anything needs ticks: an operation or a search, a request
    // or a reply on the line, a countdown. Idle, the tick may stop.
    bool needsTicks() const;
    // How many of the coming ticks can do nothing but count (a reply
    // awaited or falling quiet, the time-out's count, the wait for the next
    // poll slot): the tick after them is the first that may do something.
    // Whoever drives the tick may run them late, back to back, so long as
    // they run before anything else reaches the engine (the pacer's
    // catchUp()).
    int countingTicksAhead() const;
    // Whoever drives the tick with the skip (nullptr: a tick every tick).
    void setTickPacer(TickPacer *pacer);

    // --- for the operations -------------------------------------------
    // `op` has ended (its flags are down): the host is told, with what it
    // wrote and the blocks stored while it ran.
    void endOperation(Op op, Ending ending, std::optional<WriteOutcome> write = std::nullopt);
    // The curtain answered the write in flight with an exception: the log
    // line and the error box that name the refusal. Clears the flag.
    void reportRefusedWrite(const QString &caption);

    SharedState &state() { return m_st; }
    EngineHost &host() { return m_host; }
    tk::UiServices &ui() { return m_ui; }
    void log(const QString &text);
    void log(const char *text);
    int box(const QString &text, const QString &caption, tk::Icon icon);

    modbus::ModbusMaster &master() { return m_master; }
    // The exception code (0x0A or 0x0B) of a gateway that answered for the
    // curtain since the port was opened and the last valid reply; none on a
    // serial line.
    std::optional<std::uint8_t> gatewayFailure() const { return m_gatewayFailure; }
    // The address a whole, well-formed reply came from when it was not the
    // one asked, since the port was opened and the last valid reply.
    std::optional<int> foreignAddress() const { return m_foreignAddress; }

    // --- who watches the traffic --------------------------------------
    // The bus monitor while it is open; nullptr (the default) costs one
    // test of a pointer per frame.
    void setTrafficObserver(TrafficObserver *observer)
    {
        m_traffic = observer;
        m_sentAtUs = -1; // a request sent unwatched has no known round trip
    }
    TrafficObserver *trafficObserver() const { return m_traffic; }
    // The clocks the observer is told (the real ones unless a test sets
    // its own).
    void setTrafficClock(TrafficClock clock) { m_trafficClock = std::move(clock); }
    // The time on those clocks now: what the line's watchers stamp with.
    TrafficTime trafficNow() const;

private:
    // ModbusMaster::Listener
    void requestSent(const modbus::Request &request) override;
    void requestNotSent(const modbus::Request &request, const QString &reason) override;
    void frameReceived(const QByteArray &frame, const modbus::Judgement &judgement,
                       const modbus::Request *inFlight) override;
    void replyMissing(const modbus::Request &request) override;
    void echoReceived(const modbus::Request &request) override;
    void noteForeignAddress(const QByteArray &frame, const modbus::Request &inFlight);
    // After an exception to a read, the next slot waits a whole slot: a
    // refusal asked again at once would only be refused again, as fast as
    // the line carries it.
    void holdSlotsAfterException(const modbus::Request &refused);
    bool slotsHeld() const { return m_slotHoldTicks > 0; }

    bool send(const modbus::Request &request, int replyWindowTicks);
    void afterReadReply(std::optional<BlockId> stored);
    void noteStored(BlockId stored);
    static int lateProbeAnswer(const QByteArray &frame);
    void superviseReply();
    void countDown();
    void pollSlot();
    void runPollSlot();
    // The line is free again: at the fast pace the next slot follows at
    // once (the line's owner keeps the gap before its request).
    void lineFreed();
    void afterLineFreed();

    // The serial kit's error boxes wait until the tick (or the opening of
    // the port) that caused them is over, so that the state they describe
    // is complete when the box opens and ticks run under it.
    void kitError(const QString &caption, const QString &text);
    void flushKitErrors();
    struct KitErrorHold;

    SharedState &m_st;
    CSerialPort &m_port;
    tk::UiServices &m_ui;
    EngineHost &m_host;
    modbus::ModbusMaster m_master;
    FrameLog m_frameLog;
    ReplyStore m_store;
    ReadDispatcher m_dispatcher;
    ReadOperations m_reads;
    std::vector<std::unique_ptr<WriteOperation>> m_writes; // the range writes, attached as procedures
    ReadAllSequence m_readAll;
    ReplyTimeout m_timeout;
    std::array<LineProcedure *, kOpCount> m_procedures{};
    std::array<BlockSet, kOpCount> m_readBy{}; // since each operation claimed the line
    std::vector<std::pair<QString, QString>> m_kitErrors;
    int m_kitErrorHolds = 0;
    bool m_inPollSlot = false;
    bool m_opening = false;     // the port is being opened
    bool m_slotWaiting = false; // a poll slot is due and waits for the line
    LiveRefresh m_liveRefresh = LiveRefresh::Standard;
    std::unique_ptr<QObject> m_timerContext; // the default timers die with the engine
    Scheduler m_scheduler;
    bool m_slotAfterLineFreed = false; // a slot is on its way
    TrafficObserver *m_traffic = nullptr;
    TickPacer *m_pacer = nullptr;
    // Runs the ticks the pacer let pass before anything else reaches the engine.
    void catchUp();
    void lineMoved();
    TrafficClock m_trafficClock;
    std::int64_t m_sentAtUs = -1; // when the request in flight went out; -1 unknown
    std::optional<std::uint8_t> m_gatewayFailure;
    std::optional<int> m_foreignAddress;
    bool m_writeUnacknowledged = false;
    bool m_echoLogged = false;        // since the connect began
    int m_slotHoldTicks = 0;          // ticks before the next poll slot may run
    long long m_probeAllowanceUs = 0; // 0: nothing measured
    bool m_probePseudoTerminal = false;
    std::int64_t roundTripSince(const TrafficTime &now, bool awaited) const;
};

} // namespace engine
