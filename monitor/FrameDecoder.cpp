/*
 * Turns frame records into the texts and numbers of the bus monitor's columns. column is the entry
 * for one cell and row calls it for each column; both work from the record alone and keep no
 * state. For a received frame, the address, function and register count come from its own bytes,
 * through rtuView, and for other directions from the request fields. The description starts from
 * the request text, which whatOnTheLine wraps according to direction and verdict, and what adds
 * the transaction id of a gateway's frame.
 */
#include "monitor/FrameDecoder.h"

#include "engine/FrameLog.h"
#include "link/ModbusRequest.h"
#include "model/SharedState.h"
#include "monitor/BusMonitorTexts.h"
#include "toolkit/Translation.h"

#include <QDateTime>

#include <algorithm>
#include <array>

namespace monitor {

namespace T = BusMonitorTexts;

namespace {

QString hex4(int value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }

// The blocks' names, one a block in the order of BlockId.
constexpr std::array<const char *, kBlockCount> kBlockNames{T::kBlock3000, T::kBlock3100, T::kBlock3200, T::kBlock4000,
                                                            T::kBlock4100, T::kBlock4200, T::kBlock4300};
// An array given too few initialisers fills up with null pointers, so a block added without a name
// stops the build here. The order is not checked: blockName indexes by block id.
static_assert(std::ranges::none_of(kBlockNames, [](const char *name) { return name == nullptr; }),
              "every block has its name in the bus monitor");

const char *blockName(int start)
{
    const RegisterBlockRow *block = blockStartingAt(start);
    return block ? kBlockNames[std::size_t(block->id)] : nullptr;
}

// The ranges the program writes, as its log lines name them: the pages'
// ranges of Block3000, the serial settings and the calibration values.
const char *writeName(int start, int count)
{
    struct Range {
        int start, count;
        const char *name;
    };
    // Turns inclusive offsets within the block into a start and a count: offsets 26 to 55 give a
    // count of 30.
    constexpr auto ofBlock3000 = [](int first, int last, const char *name) {
        return Range{Block3000Type::start + first, last - first + 1, name};
    };
    namespace R = Block3000Range;
    static constexpr Range kRanges[] = {
        ofBlock3000(R::SystemFirst, R::SystemLast, T::kWriteSystem),
        ofBlock3000(R::AnalogFirst, R::AnalogLast, T::kWriteAnalog),
        ofBlock3000(R::DiscreteFirst, R::DiscreteLast, T::kWriteDiscrete),
        ofBlock3000(R::MaskFirst, R::MaskLast, T::kWriteMask),
        ofBlock3000(0, Block3000Type::count - 1, T::kWriteAll),
        {Block3100Type::start, Block3100Type::count, T::kWriteComm},
        {Block3200Type::start, Block3200Type::count, T::kWriteCalibration},
    };
    // Start and count must both match, so a write of part of a range gets no name and
    // describeRequest shows its bare registers.
    for (const Range &r : kRanges)
        if (r.start == start && r.count == count)
            return r.name;
    return nullptr;
}

// A record without bytes is not treated as a gateway's frame whatever its framing, as there is no
// header to read a transaction id from.
bool isMbap(const FrameRecord &r) { return r.framing == modbus::Framing::Mbap && !r.bytes.isEmpty(); }

// The frame as RTU would carry it (address, PDU, CRC), so that one set of
// rules reads both framings; a gateway's frame gets a CRC of its own here.
QByteArray rtuView(const FrameRecord &r) { return isMbap(r) ? modbus::rtuFromMbap(r.bytes) : r.bytes; }

QString transactionOf(const FrameRecord &r)
{
    const std::optional<modbus::MbapHeader> header = modbus::readMbapHeader(r.bytes);
    return header ? QString::number(header->transactionId) : QString();
}

// The CRC by the layout the frame's own function byte gives.
std::optional<bool> frameCrc(const QByteArray &f)
{
    if (f.size() < 2)
        return false;
    const std::uint8_t function = std::uint8_t(f[1]);
    // An exception reply is address, function and code, so its CRC follows byte 3 whatever the
    // function.
    if (function & modbus::kExceptionBit)
        return modbus::crcMatches(f, 3);
    // A read reply carries its data length in byte 2: with 4 data bytes the CRC follows 3 + 4 = 7
    // bytes. A write reply has a fixed 6 bytes before it: address, function, start and count.
    switch (function) {
    case modbus::kReadHolding:
    case modbus::kReadInput: return f.size() >= 3 && modbus::crcMatches(f, 3 + std::uint8_t(f[2]));
    case modbus::kWriteMultiple: return modbus::crcMatches(f, 6);
    default:
        // A function this master never uses: the CRC over the whole frame.
        return f.size() >= 4 && modbus::crcMatches(f, int(f.size()) - 2);
    }
}

} // namespace

QString FrameDecoder::hex(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += QStringLiteral("%1").arg(std::uint8_t(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

QString FrameDecoder::describeRequest(std::uint8_t function, std::uint16_t start, std::uint16_t count)
{
    // The last register is included: 4000 with a count of 44 ends at 402B. A count of 0 is taken
    // as 1, so that the range never ends before it starts.
    const QString first = hex4(start), last = hex4(start + std::max<int>(count, 1) - 1);
    if (function == modbus::kWriteMultiple) {
        if (const char *name = writeName(start, count))
            return tk::tr(T::kWrite).arg(first, last, tk::tr(name));
        return tk::tr(T::kWriteOther).arg(first, last);
    }
    // Comes before the block lookup because a read of the whole block begins at the same register;
    // only the count of 1 tells the probe apart.
    if (start == Block3100Type::start && count == 1)
        return tk::tr(T::kProbe).arg(first);
    // Only the start picks the name, so a shorter read from a block's first register is named
    // after that block too, with its real range behind it.
    if (const char *name = blockName(start))
        return tk::tr(T::kReadBlock).arg(first.left(2) + QStringLiteral("XX"), tk::tr(name), first, last);
    return tk::tr(T::kReadOther).arg(first, last);
}

QString FrameDecoder::what(const FrameRecord &r)
{
    const QString text = whatOnTheLine(r);
    // Both texts go into one arg call, which fills the places in a single pass, so a percent sign
    // within the description is not taken for a place marker.
    return isMbap(r) ? tk::tr(T::kTransaction).arg(transactionOf(r), text) : text;
}

QString FrameDecoder::whatOnTheLine(const FrameRecord &r)
{
    // Stays empty when the record has no request; the texts below are then built around an empty
    // string.
    const QString request =
        r.hasRequest ? describeRequest(r.requestFunction, r.requestStart, r.requestCount) : QString();
    // Only a received frame goes on to the verdict; the other directions are settled by the
    // request and, for an unsent frame, the reason.
    switch (r.direction) {
    case Direction::Sent: return request;
    case Direction::NotSent: return tk::tr(T::kNotSentWhy).arg(request, tk::tr(r.reason));
    case Direction::Missing: return tk::tr(T::kTimeout).arg(request);
    case Direction::Received: break;
    }
    using modbus::Verdict;
    switch (r.verdict) {
    case Verdict::ReadReply: return tk::tr(T::kReadReply).arg(request);
    case Verdict::WriteAck: return tk::tr(T::kWriteAck).arg(request);
    case Verdict::ExceptionReply: {
        const QByteArray f = rtuView(r);
        // The function byte comes from the reply itself, with 0 standing in when the frame is too
        // short to have one.
        return tk::tr(T::kException)
            .arg(tk::tr(engine::FrameLog::refusalText(f.size() > 1 ? std::uint8_t(f[1]) : 0, r.exceptionCode)));
    }
    case Verdict::GatewayFailure:
        return tk::tr(T::kGatewayFailure).arg(tk::tr(engine::FrameLog::gatewayExceptionText(r.exceptionCode)));
    case Verdict::HeaderError: return tk::tr(T::kHeaderError);
    case Verdict::WrongTransaction: return tk::tr(T::kWrongTransaction).arg(transactionOf(r)).arg(r.transactionId);
    case Verdict::CrcError: return tk::tr(T::kCrcError);
    case Verdict::WrongAddress: {
        const QByteArray f = rtuView(r);
        return tk::tr(T::kWrongAddress).arg(f.isEmpty() ? 0 : std::uint8_t(f[0]));
    }
    case Verdict::Mismatch: return tk::tr(T::kMismatch);
    case Verdict::LengthError: return tk::tr(T::kLengthError);
    case Verdict::UnknownFunction: return tk::tr(T::kUnknownFunction);
    case Verdict::NoRequest: return tk::tr(T::kNoRequest);
    }
    return QString();
}

FrameDecoder::Crc FrameDecoder::crc(const FrameRecord &r)
{
    // Must come first: a time-out has no frame to check, and the checks below would judge it by
    // its bytes.
    if (r.direction == Direction::Missing)
        return Crc::Empty;
    // The CRC that rtuView adds to such a frame was never on the line, so checking it would tell
    // nothing.
    if (isMbap(r))
        return Crc::None;
    // The verdict outranks a check of its own, so this column cannot call good a frame described
    // as a CRC error.
    if (r.direction == Direction::Received && r.verdict == modbus::Verdict::CrcError)
        return Crc::Bad;
    // A reply's CRC is looked for where its layout puts it, a request's in its last two bytes.
    // frameCrc returns a value on each path, which the dereference below relies on.
    const std::optional<bool> good = r.direction == Direction::Received
                                         ? frameCrc(r.bytes)
                                         : std::optional<bool>(modbus::crcMatches(r.bytes, int(r.bytes.size()) - 2));
    return *good ? Crc::Good : Crc::Bad;
}

QString FrameDecoder::crcText(const FrameRecord &r)
{
    switch (crc(r)) {
    case Crc::Empty: return QString();
    case Crc::None: return tk::tr(T::kCrcNone);
    case Crc::Good: return tk::tr(T::kCrcGood);
    case Crc::Bad: return tk::tr(T::kCrcBad);
    }
    return QString();
}

std::optional<int> FrameDecoder::registerCount(const FrameRecord &r)
{
    if (r.direction != Direction::Received)
        return r.hasRequest ? std::optional<int>(r.requestCount) : std::nullopt;
    const QByteArray f = rtuView(r);
    // An exception reply carries a code where a read reply has its length, so it has no register
    // count.
    if (f.size() < 3 || (std::uint8_t(f[1]) & modbus::kExceptionBit))
        return std::nullopt;
    // Registers are two bytes each: a read reply with a length of 88 carries 44. A write reply
    // states the count in bytes 4 and 5, high byte first: 00 1E is 30.
    switch (std::uint8_t(f[1])) {
    case modbus::kReadHolding:
    case modbus::kReadInput: return std::uint8_t(f[2]) / 2;
    case modbus::kWriteMultiple:
        return f.size() >= 6 ? std::optional<int>((std::uint8_t(f[4]) << 8) | std::uint8_t(f[5])) : std::nullopt;
    default: return std::nullopt;
    }
}

QString FrameDecoder::registers(const FrameRecord &r)
{
    const std::optional<int> count = registerCount(r);
    return count ? QString::number(*count) : QString();
}

std::optional<int> FrameDecoder::address(const FrameRecord &r)
{
    // Unlike registerCount, this does not ask hasRequest, so a frame that was not received always
    // has an address here; function does the same.
    if (r.direction != Direction::Received)
        return r.requestAddress;
    const QByteArray f = rtuView(r);
    return f.isEmpty() ? std::nullopt : std::optional<int>(std::uint8_t(f[0]));
}

std::optional<int> FrameDecoder::function(const FrameRecord &r)
{
    if (r.direction != Direction::Received)
        return r.requestFunction;
    const QByteArray f = rtuView(r);
    return f.size() > 1 ? std::optional<int>(std::uint8_t(f[1])) : std::nullopt;
}

QString FrameDecoder::functionText(int function)
{
    // toUpper is meant for the digits but also catches the prefix, which is then put back: 144
    // becomes 0x90 by way of 0X90.
    return QStringLiteral("0x%1")
        .arg(function, 2, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

QString FrameDecoder::column(const FrameRecord &r, int column, bool withDate)
{
    switch (column) {
    case ColTime:
        // Shown in the computer's local time zone.
        return QDateTime::fromMSecsSinceEpoch(r.wallMs).toString(withDate ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                                          : QStringLiteral("HH:mm:ss.zzz"));
    case ColDirection:
        switch (r.direction) {
        case Direction::Sent: return tk::tr(T::kSent);
        case Direction::NotSent: return tk::tr(T::kNotSent);
        case Direction::Received: return tk::tr(T::kReceived);
        case Direction::Missing: return tk::tr(T::kMissing);
        }
        return QString();
    case ColAddress: {
        const std::optional<int> value = address(r);
        return value ? QString::number(*value) : QString();
    }
    case ColFunction: {
        const std::optional<int> value = function(r);
        return value ? functionText(*value) : QString();
    }
    case ColWhat: return what(r);
    case ColRegisters: return registers(r);
    case ColBytes: return hex(r.bytes);
    case ColCrc: return crcText(r);
    // A negative time leaves the cell empty. Microseconds become milliseconds with one decimal:
    // 12345 shows as 12.3.
    case ColRoundTrip: return r.roundTripUs >= 0 ? QString::number(double(r.roundTripUs) / 1000.0, 'f', 1) : QString();
    default: return QString();
    }
}

QStringList FrameDecoder::row(const FrameRecord &record, bool withDate)
{
    QStringList columns;
    for (int c = 0; c < ColumnCount; ++c)
        columns << column(record, c, withDate);
    return columns;
}

QStringList FrameDecoder::header()
{
    QStringList names;
    // Headings and cells pair up by position alone, so kColumns must keep the order of the Column
    // enum that row counts through.
    for (const char *name : T::kColumns)
        names << tk::tr(name);
    return names;
}

} // namespace monitor
