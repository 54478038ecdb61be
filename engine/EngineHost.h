#pragma once

#include "engine/OperationOutcome.h"
#include "engine/Operations.h"

#include <QString>

#include <cstdint>

namespace engine {

// What the user is told of a port that did not open, besides the kit's own
// words of the cause: what to do about it, and the text of the failure box
// where the system's usual one ("没有发现此串口或被占用") would be wrong.
struct OpenFailureAdvice {
    QString whatToDo;
    QString failureText; // empty: the usual text
};

// The serial settings an operation opens the port with.
struct LinkSettings {
    QString portName; // empty when the panel lists no port
    int baudRate = 0;
    char parity = 'n';
};

// What the engine needs from the window around it: the log, the connection
// panel's settings and pictures, and the pages that show what operations do.
// The engine knows no control, page or dialog: a page that disabled its
// buttons for an operation restores them when told that it ended.
class EngineHost {
public:
    // The daily log's one entry point.
    virtual void LogLine(const QString &text) = 0;
    // The line's traffic: each frame, the verdict on it, the read asked.
    virtual void logTraffic(const QString &text) { LogLine(text); }
    // Traffic that opens an exchange (the read asked, the request sent): the
    // log may hold it to write it with the entry that ends the exchange.
    virtual void holdTraffic(const QString &text) { logTraffic(text); }
    // A received frame and the verdict on it, the two entries at once.
    virtual void logReply(const QString &frame, const QString &verdict)
    {
        logTraffic(frame);
        logTraffic(verdict);
    }

    // The port, baud rate and parity selected now.
    virtual LinkSettings linkSettings() const = 0;
    // The address every request goes to.
    virtual int deviceAddress() const = 0;
    // The port-open or port-closed picture.
    virtual void showLinkOpen(bool open) = 0;
    // The port the user chose did not open.
    virtual OpenFailureAdvice adviseOpenFailure() const { return {}; }
    // The port the user chose did not open: whatever the curtain said last
    // is now of unknown age.
    virtual void portDidNotOpen() {}
    // The last reply's exception text and the exception count.
    virtual void showReplyState(const QString &exceptionText, std::int64_t exceptionCount) = 0;

    // Every tick while disconnected, unless a connect or a search runs.
    virtual void scanPorts() = 0;
    // Every tick of a running auto-address search, and when a probe is
    // answered.
    virtual void autoAddressStep() = 0;
    virtual void autoAddressFound() = 0;
    // At the fast pace: a well-formed answer to a probe came from `address`
    // after that probe's window had closed (a slow curtain or adapter).
    virtual void autoAddressHeardLate(int address) { (void)address; }

    // An operation has the line and has begun / has ended, with its
    // outcome.
    virtual void operationStarted(Op op) = 0;
    virtual void operationEnded(const OperationOutcome &outcome) = 0;
    // A reply stored while the beams are polled live.
    virtual void liveDataArrived() = 0;
    // The reply time-out has ended its operations and shown its boxes.
    virtual void replyTimedOut() = 0;

protected:
    ~EngineHost() = default;
};

// A stage machine that a page runs on the line (sampling, calibration, the
// serial settings write): the engine advances it once per poll slot.
class LineProcedure {
public:
    virtual void step() = 0;

protected:
    ~LineProcedure() = default;
};

} // namespace engine
