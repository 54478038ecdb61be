#pragma once

#include "engine/EngineHost.h"
#include "engine/OperationOutcome.h"
#include "engine/Operations.h"
#include "session/AdapterTracker.h"

#include <QString>

#include <cstdint>

// What the curtain session tells the front end it runs under to show: the
// window (its connection panel and pages on show) or kestra-cli. The
// session keeps everything else itself: the images, the log, the line
// choice and the search over it, the line with its recording and replay,
// the engine, the pages' logic, the parameter file. A front end shows the
// line choice by listening to it (LineChoice::Listener).
// How far the operation running has got: the search (the address probed
// and its rate) or a sequence of block reads (blocks in of all blocks).
struct SessionProgress {
    engine::Op op = engine::Op::Connect;
    int done = 0;  // the address probed; the blocks read so far
    int total = 0; // the last address; the blocks to read
    int baudRate = 0;
    bool found = false; // the search has heard a curtain
};

class SessionFrontEnd {
public:
    // Every tick while disconnected, unless a connect or a search runs.
    virtual void scanPorts() {}

    // An operation has ended, with its outcome; its page has been told
    // already.
    virtual void operationEnded(const engine::OperationOutcome &) {}
    // An operation started, and each step it made since (a probe of the
    // search at another address, a block read in).
    virtual void progress(const SessionProgress &) {}
    // A reply of live sampling is on the measurement page.
    virtual void liveDataArrived() {}

    // What the window shows beside the connection panel.
    virtual void showLinkOpen(bool) {}
    virtual void showReplyState(const QString &, std::int64_t) {}
    virtual void showExceptionCount() {}
    // The page on show runs its initialisation again and shows the images.
    virtual void showCurrentPage() {}

    // The adapter of the line the curtain was connected over is back on
    // another port, and nothing runs on the lost line any more: the line
    // choice is on the new port, and CurtainSession::reconnect() connects
    // there (the window asks first; kestra-cli watch --follow-adapter does).
    virtual void adapterBack(const AdapterTracker::Replug &) {}

protected:
    ~SessionFrontEnd() = default;
};
