#pragma once

#include "sim/LineModel.h"
#include "sim/Transmission.h"

#include <QByteArray>

#include <optional>

namespace sim {

class Curtain;

// A Modbus TCP gateway in front of the curtain's serial line: it takes MBAP
// requests, puts a request for the curtain's unit id (its address) on the
// line as RTU and sends the curtain's RTU reply back under the request's
// MBAP header. It answers for the curtain itself with exception 0x0B (target
// device failed to respond) when the request is for another unit id or the
// curtain leaves it unanswered (or answers with a bad CRC), after waiting as
// long as it waits for the line.
//
// The curtain's line faults are on the gateway's serial side: bit errors
// damage the request (the curtain keeps quiet) or the reply (a bad CRC);
// a reply that comes later than the gateway waits is not forwarded. The
// gateway takes the first reply off its line and empties the line before
// the next request, so a duplicate or a noise burst after the reply goes
// nowhere. Echo and the latency timer belong to the master's own adapter
// and are not on this line.
class Gateway {
public:
    // How long the gateway waits for an answer on its serial line.
    static constexpr int kTargetTimeoutMs = 200;

    // Faults of the gateway itself, for the tests; all off by default.
    struct Faults {
        int wrongTransactionEvery = 0; // every n-th reply carries the id of the request before, and no other comes
        int staleReplyEvery = 0;       // a late copy of the reply before goes ahead of every n-th reply
        bool pathUnavailable = false;  // every request is answered with exception 0x0A
        bool mute = false;             // connections are taken, nothing is ever answered
    };

    explicit Gateway(Curtain &curtain);

    Faults &faults() { return m_faults; }

    // The length of the MBAP request at the front of the buffer, once its
    // header shows it; 0 while more bytes are needed, -1 for a header no
    // gateway takes (another protocol id, an impossible length).
    static int requestLength(const QByteArray &buffer);

    // One whole MBAP request: the reply with its timing (from the end of the
    // request), or nothing when the gateway keeps quiet.
    std::optional<Transmission> handle(const QByteArray &request);

private:
    // A reply as it arrived on the gateway's serial line.
    struct LineReply {
        QByteArray bytes;
        qint64 endUs; // from the end of the request on the line
        bool moveLineAfter;
    };

    // Puts the RTU request on the line and reads the reply back, until its
    // length has come or the gateway's wait is over.
    std::optional<LineReply> exchangeOnLine(const QByteArray &rtuRequest);
    Transmission ownReply(const QByteArray &request, quint8 code, qint64 afterUs) const;

    Curtain &m_curtain;
    Faults m_faults;
    LineModel m_line;
    int m_replies = 0;
    QByteArray m_lastReply;
};

} // namespace sim
