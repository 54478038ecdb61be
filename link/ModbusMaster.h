#pragma once

#include "link/LineTiming.h"
#include "link/LineTimingObserver.h"
#include "link/ModbusRequest.h"
#include "link/ReplyJudgement.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QObject;

class CSerialPort;

namespace modbus {

// The one owner of the serial line: a Modbus RTU master with at most one
// transaction in flight. It sends a request, empties its receive buffer as
// the request goes out, and cuts what comes back into frames as it arrives:
// the request's own bytes first, if the adapter hands them back (RS-485
// local echo), are dropped; a whole frame by its own layout (the length its
// function calls for, 5 + 2n bytes for a read of n registers, 8 for a
// write's acknowledgement, 5 for an exception, and a valid CRC there) is
// taken off the front at once, whichever request it answers; bytes that are
// no frame ahead of a whole answer are cut off as garbage; anything else
// malformed is framed by silence (complete when the line has been quiet for
// ten ticks). It judges every frame against the request in flight and
// reports the outcome to its listener. Only a frame that answers the
// request (its registers, its acknowledgement, or an exception) ends the
// transaction; anything else (a late or duplicated reply, another address, a
// damaged frame, a gateway's answer to an earlier request) is reported and
// dropped, and the request keeps waiting until its reply window closes.
//
// It keeps the line's silence: a request is handed to the port only once
// the inter-frame gap (3.5 characters of the line's own length) has passed
// since the last byte on the line in either direction. A request asked for
// sooner waits, holding the line, and goes out from a precise timer (or the
// first tick after its time); only then is it reported sent. Closing the
// port drops a waiting request unsent and unreported.
//
// Reply windows and quiet counts move only through tick(), one tick every
// kTickIntervalMs; the silence is timed by the port's line clock.
class ModbusMaster {
public:
    enum class State {
        Idle,            // nothing awaited: the line is free
        AwaitingSilence, // a request waits for the inter-frame gap
        AwaitingReply,   // a request went out, nothing has come back yet
        ReceivingReply,  // bytes are coming in and have not fallen quiet
    };

    static constexpr int kBufferSize = 1024;
    // A frame is complete when the line has been quiet this many ticks.
    static constexpr int kQuietTicksForFrame = 10;
    // The quiet count stops here.
    static constexpr int kQuietTicksCeiling = 100;
    // The shortest frame worth judging; fewer bytes followed by the quiet
    // ticks are line noise and are discarded.
    static constexpr int kMinFrameLength = 4;

    // What the master tells the layer above. Log lines, counters and boxes
    // are the listener's.
    class Listener {
    public:
        // The request was handed to the port whole.
        virtual void requestSent(const Request &request) = 0;
        // The request could not be written: the port is closed, broken, or
        // the line was not free. `reason` is the port's own text.
        virtual void requestNotSent(const Request &request, const QString &reason) = 0;
        // A frame was taken off the line. `answered` is the request it
        // answers when the judgement says it does (the transaction is then
        // over and the line free); `inFlight` is the request that was
        // awaited when it came, if any.
        virtual void frameReceived(const QByteArray &frame, const Judgement &judgement, const Request *inFlight) = 0;
        // The reply window of a request closed with no answer.
        virtual void replyMissing(const Request &request) = 0;
        // The request's own bytes came back ahead of its reply and were
        // dropped: the adapter hears what it sends.
        virtual void echoReceived(const Request &request) { (void)request; }

    protected:
        ~Listener() = default;
    };

    explicit ModbusMaster(CSerialPort &port);
    ~ModbusMaster();

    void setListener(Listener *listener) { m_listener = listener; }
    // What times the wait for the gap; by default Qt's precise timers.
    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }
    // Whoever times the line (nullptr, the default, costs a test of a
    // pointer per chunk).
    // Whoever times the chunks gets each as it comes, not held until the
    // reply can be whole.
    void setTimingObserver(LineTimingObserver *observer);
    // The interval the ticks come at (0: not known). Only with it known may
    // the port hold a reply's bytes, well inside the quiet that ends a frame.
    void setTickIntervalMs(int ms);
    LineTimingObserver *timingObserver() const { return m_timing; }

    // Sends the request (built as RTU; framed for the port) when no other is
    // awaited and the port is open, as soon as the line has been silent for
    // the gap; it is then awaited for `replyWindowTicks` ticks of silence,
    // or, when `replyWindowUs` is given, until that much line time has
    // passed since it was written (looked at every tick). Bytes received
    // before it are dropped. False (and the listener told why) when it was
    // refused or, if it went at once, not written; one that waits for the
    // gap is reported when it goes.
    bool send(const Request &request, int replyWindowTicks, long long replyWindowUs = 0);

    // What is left of the reply window of the request in flight becomes at
    // most `ticks` silent ticks from now (a window in line time is left as
    // it is).
    void limitReplyWindow(int ticks);

    // The silence kept before every request on the open line, in µs.
    int gapUs() const;

    // A received chunk, in arrival order. A reply complete with it is taken
    // at once. Bytes beyond the buffer's size before the line falls quiet
    // are dropped: the frame then fails its check.
    void onRxChunk(const std::uint8_t *bytes, int count);

    // One tick: quiet counting, the end of a frame, the reply window.
    void tick();
    // How many of the coming ticks can do nothing but count: before the
    // reply window closes or a reply that has begun falls quiet. None while
    // a request waits for the gap or its window runs in line time; no limit
    // while the line is free.
    int countingTicksAhead() const;

    // The port is being closed: nothing is awaited any more and whatever
    // was received is forgotten.
    void reset();

    State state() const;
    bool lineFree() const { return state() == State::Idle; }
    const std::optional<Request> &inFlight() const { return m_inFlight; }
    int rxCount() const { return int(m_rx.size()); }

private:
    void updateReplyHold();
    void takeCompleteFrames();
    void takeGatewayFrames();
    void takeRtuFrames();
    void takeFrame(int length);
    void closeWindowIfDue();
    // From the timer of a window in line time, armed for the request
    // written as the `written`-th (one of an earlier request does nothing).
    void armWindowTimer(long long delayUs);
    void closeTimedWindowIfDue(std::uint64_t written);
    // Writes the waiting request if the gap has passed, else waits on.
    void writeWhenSilent();
    void write();
    long long silentFromUs() const;
    bool takesLineTime() const;
    // A gateway's port: requests go out as MBAP frames.
    bool viaGateway() const;

    CSerialPort &m_port;
    Listener *m_listener = nullptr;
    LineTimingObserver *m_timing = nullptr;
    int m_tickIntervalMs = 0;
    std::optional<Request> m_inFlight;
    bool m_waitingForSilence = false; // m_inFlight has not been written yet
    bool m_timerArmed = false;
    long long m_lastByteUs; // line clock: the last byte in either direction
    Scheduler m_scheduler;
    std::unique_ptr<QObject> m_timerContext; // the default timers die with the master
    int m_windowTicks = 0;
    long long m_windowUs = 0;
    long long m_writtenAtUs = 0;
    std::uint64_t m_requestsWritten = 0;
    int m_waitedTicks = 0;
    QByteArray m_rx;
    bool m_echoPossible = false; // the request's own bytes may still come back ahead of its reply
    int m_quietTicks = 0;
    std::uint16_t m_transactionId = 0;
};

} // namespace modbus
