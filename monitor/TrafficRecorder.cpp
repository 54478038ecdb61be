/*
 * Each report from the line owner becomes one FrameRecord, which passes through keep() into both
 * the store and the counters. The request's fields come from fromRequest(), and the report's own
 * method adds the kind, the bytes and the times.
 */
#include "monitor/TrafficRecorder.h"

#include <utility>

namespace monitor {

namespace {

// A copy of exactly the frame's bytes: the line owner's buffers are larger.
QByteArray exactCopy(const QByteArray &bytes) { return QByteArray(bytes.constData(), bytes.size()); }

} // namespace

TrafficRecorder::TrafficRecorder(int capacity)
    : m_store(capacity)
{
}

// Fills only what the request and the time give; kind, bytes, reason and round trip are left to
// the caller.
FrameRecord TrafficRecorder::fromRequest(const engine::TrafficTime &at, const modbus::Request &request,
                                         Direction direction)
{
    FrameRecord r;
    r.wallMs = at.wallMs;
    r.direction = direction;
    r.hasRequest = true;
    r.requestAddress = request.address;
    r.requestFunction = request.function;
    r.requestStart = request.start;
    r.requestCount = request.count;
    r.framing = request.framing;
    r.transactionId = request.transactionId;
    return r;
}

// The count reads what append() returns, because `record` has been moved from by then.
void TrafficRecorder::keep(FrameRecord record) { m_counters.count(m_store.append(std::move(record))); }

void TrafficRecorder::requestSent(const engine::TrafficTime &at, const modbus::Request &request)
{
    FrameRecord r = fromRequest(at, request, Direction::Sent);
    r.kind = request.isRead() ? FrameKind::ReadRequest : FrameKind::WriteRequest;
    r.bytes = exactCopy(request.frame);
    keep(std::move(r));
}

void TrafficRecorder::requestNotSent(const engine::TrafficTime &at, const modbus::Request &request,
                                     const QString &reason)
{
    FrameRecord r = fromRequest(at, request, Direction::NotSent);
    r.kind = FrameKind::NotSent;
    r.bytes = exactCopy(request.frame);
    r.reason = reason;
    keep(std::move(r));
}

void TrafficRecorder::frameReceived(const engine::TrafficTime &at, const QByteArray &frame,
                                    const modbus::Judgement &judgement, const modbus::Request *inFlight,
                                    std::int64_t roundTripUs)
{
    // A frame with no request in flight keeps FrameRecord's defaults in the request fields, so the
    // time and direction are set below for both cases.
    FrameRecord r = inFlight ? fromRequest(at, *inFlight, Direction::Received) : FrameRecord{};
    r.wallMs = at.wallMs;
    r.direction = Direction::Received;
    r.verdict = judgement.verdict;
    r.kind = kindOf(judgement);
    r.exceptionCode = judgement.exceptionCode;
    r.roundTripUs = roundTripUs;
    r.bytes = exactCopy(frame);
    keep(std::move(r));
}

void TrafficRecorder::replyMissing(const engine::TrafficTime &at, const modbus::Request &request, std::int64_t waitedUs)
{
    FrameRecord r = fromRequest(at, request, Direction::Missing);
    r.kind = FrameKind::Timeout;
    // The wait, not a round trip: the counters return on Missing before they add up round trips,
    // so it never enters the mean.
    r.roundTripUs = waitedUs;
    keep(std::move(r));
}

FrameKind TrafficRecorder::kindOf(const modbus::Judgement &judgement)
{
    using modbus::Verdict;
    switch (judgement.verdict) {
    case Verdict::ReadReply: return FrameKind::ReadReply;
    case Verdict::WriteAck: return FrameKind::WriteAck;
    case Verdict::ExceptionReply: return FrameKind::Exception;
    case Verdict::CrcError: return FrameKind::CrcError;
    case Verdict::WrongAddress: return FrameKind::WrongAddress;
    // Counted with the exceptions, so it adds to the round trips and does not hide a later
    // time-out as a dropped reply would.
    case Verdict::GatewayFailure: return FrameKind::Exception;
    default: return FrameKind::Mismatch;
    }
}

void TrafficRecorder::clear()
{
    m_store.clear();
    // A fresh object also drops the private flag, so a bad reply from before the clear cannot
    // swallow a time-out after it.
    m_counters = {};
}

} // namespace monitor
