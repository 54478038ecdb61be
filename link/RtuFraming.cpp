#include "link/RtuFraming.h"

namespace modbus {

namespace {

std::uint8_t byteAt(const QByteArray &bytes, int index) { return std::uint8_t(bytes[index]); }

int wordAt(const QByteArray &bytes, int index) { return (byteAt(bytes, index) << 8) | byteAt(bytes, index + 1); }

// The CRC of the `length` bytes from `at` sits right behind them.
bool crcMatchesAt(const QByteArray &bytes, int at, int length)
{
    return at + length + 2 <= bytes.size() &&
           crcMatches(QByteArray::fromRawData(bytes.constData() + at, length + 2), length);
}

// The length of the answer to the request that begins at `at`, by the
// request's own reply layout: its address, its function (or its exception),
// a read's byte count, a write's start register and count. 0 when what
// begins there is not that answer, or is not all there yet.
int answerLengthAt(const QByteArray &bytes, const Request &request, int at)
{
    const int available = int(bytes.size()) - at;
    if (available < 5 || byteAt(bytes, at) != request.address)
        return 0;
    const std::uint8_t function = byteAt(bytes, at + 1);
    int length = 0;
    if (function == (request.function | kExceptionBit))
        length = 5;
    else if (function != request.function)
        return 0;
    else if (request.isRead())
        length = byteAt(bytes, at + 2) == 2 * request.count ? request.replyLength() : 0;
    else if (available >= 6 && wordAt(bytes, at + 2) == request.start && wordAt(bytes, at + 4) == request.count)
        length = request.replyLength();
    return length > 0 && crcMatchesAt(bytes, at, length - 2) ? length : 0;
}

} // namespace

int rtuLayoutLength(const QByteArray &bytes, int at)
{
    if (bytes.size() - at < 3)
        return 0;
    const std::uint8_t function = byteAt(bytes, at + 1);
    if (function & kExceptionBit)
        return 5;
    switch (function) {
    case kReadHolding:
    case kReadInput: return 5 + byteAt(bytes, at + 2);
    case kWriteMultiple: return 8;
    default: return 0;
    }
}

bool wholeRtuFrameAt(const QByteArray &bytes, int at)
{
    const int length = rtuLayoutLength(bytes, at);
    return length > 0 && crcMatchesAt(bytes, at, length - 2);
}

FrontCut cutFront(const QByteArray &received, const Request &inFlight, bool echoPossible)
{
    if (echoPossible) {
        if (received.startsWith(inFlight.frame))
            return {Front::Echo, int(inFlight.frame.size())};
        if (inFlight.frame.startsWith(received))
            return {};
    }
    if (wholeRtuFrameAt(received))
        return {Front::Frame, rtuLayoutLength(received)};
    for (int at = 1; at + 5 <= received.size(); ++at)
        if (answerLengthAt(received, inFlight, at) > 0)
            return {Front::Garbage, at};
    return {};
}

} // namespace modbus
