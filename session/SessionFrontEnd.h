#pragma once

#include "engine/EngineHost.h"
#include "engine/OperationOutcome.h"
#include "engine/Operations.h"

#include <QString>

#include <cstdint>
#include <optional>

// What the curtain session asks of and tells the front end it runs under:
// the window (its connection panel and pages on show) or kestra-cli. The
// session keeps everything else itself: the images, the log, the line, the
// engine, the pages' logic, the parameter file.
class SessionFrontEnd {
public:
    // The port, baud rate and parity an operation opens the line with, and
    // the address every request goes to: what the user has chosen now.
    virtual engine::LinkSettings linkSettings() const = 0;
    virtual int deviceAddress() const = 0;

    // The curtain now answers at these line settings (a serial settings
    // write): the front end shows them (an index out of range leaves none
    // chosen; no baud index leaves the baud rate as it is) ...
    virtual void showLineSettings(int addressIndex, std::optional<int> baudIndex, int parityIndex) = 0;
    // ... and remembers them for the next start.
    virtual void rememberLineSettings() = 0;

    // Every tick while disconnected, unless a connect or a search runs.
    virtual void scanPorts() {}
    // Every tick of a running auto-address search, and when a probe is
    // answered.
    virtual void autoAddressStep() {}
    virtual void autoAddressFound() {}
    // At the fast pace: an answer to a probe came from `address` after that
    // probe's window had closed.
    virtual void autoAddressHeardLate(int) {}

    // An operation has ended, with its outcome; its page has been told
    // already.
    virtual void operationEnded(const engine::OperationOutcome &) {}
    // A reply of live sampling is on the measurement page.
    virtual void liveDataArrived() {}

    // What the window shows beside the connection panel.
    virtual void showLinkOpen(bool) {}
    virtual void showReplyState(const QString &, std::int64_t) {}
    virtual void showExceptionCount() {}
    // The page on show runs its initialisation again and shows the images.
    virtual void showCurrentPage() {}

protected:
    ~SessionFrontEnd() = default;
};
