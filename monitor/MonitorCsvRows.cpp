#include "monitor/MonitorCsvRows.h"

#include "monitor/BusMonitorTexts.h"
#include "monitor/FrameDecoder.h"
#include "toolkit/Translation.h"

#include <charconv>
#include <optional>

namespace monitor {

namespace {

// A text as one CSV field, quoted when it must be.
QByteArray fieldBytes(const QString &text)
{
    csv::Writer one;
    one.field(text);
    return one.bytes();
}

// What a frame is depends on the record alone where the frame is RTU and
// its text takes nothing from its bytes, its port or its transaction: the
// key of those records, none for the others.
std::optional<std::uint64_t> whatKey(const FrameRecord &r)
{
    if (r.framing != modbus::Framing::Rtu || r.direction == Direction::NotSent)
        return std::nullopt;
    using modbus::Verdict;
    if (r.direction == Direction::Received &&
        (r.verdict == Verdict::ExceptionReply || r.verdict == Verdict::GatewayFailure ||
         r.verdict == Verdict::WrongTransaction || r.verdict == Verdict::WrongAddress))
        return std::nullopt;
    return std::uint64_t(r.direction) << 56 | std::uint64_t(r.verdict) << 48 | std::uint64_t(r.hasRequest) << 40 |
           std::uint64_t(r.requestFunction) << 32 | std::uint64_t(r.requestStart) << 16 | r.requestCount;
}

void appendOptional(csv::Writer &csv, std::optional<int> value)
{
    if (value)
        csv.number(*value);
    else
        csv.rawField();
}

} // namespace

MonitorCsvRows::MonitorCsvRows()
{
    for (const Direction d : {Direction::Sent, Direction::NotSent, Direction::Received, Direction::Missing}) {
        FrameRecord r;
        r.direction = d;
        m_directions[std::size_t(d)] = fieldBytes(FrameDecoder::column(r, ColDirection));
    }
    m_crcs[std::size_t(FrameDecoder::Crc::None)] = fieldBytes(tk::tr(BusMonitorTexts::kCrcNone));
    m_crcs[std::size_t(FrameDecoder::Crc::Good)] = fieldBytes(tk::tr(BusMonitorTexts::kCrcGood));
    m_crcs[std::size_t(FrameDecoder::Crc::Bad)] = fieldBytes(tk::tr(BusMonitorTexts::kCrcBad));
}

void MonitorCsvRows::header()
{
    for (const QString &name : FrameDecoder::header())
        m_csv.field(name);
    m_csv.endRow();
}

void MonitorCsvRows::row(const FrameRecord &r)
{
    m_csv.dateTime(r.wallMs);
    m_csv.rawField() += m_directions[std::size_t(r.direction)];
    appendOptional(m_csv, FrameDecoder::address(r));
    const std::optional<int> function = FrameDecoder::function(r);
    if (function) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        const char text[4] = {'0', 'x', kDigits[(*function >> 4) & 0xF], kDigits[*function & 0xF]};
        m_csv.rawField().append(text, 4);
    } else {
        m_csv.rawField();
    }
    m_csv.rawField() += whatOf(r);
    appendOptional(m_csv, FrameDecoder::registerCount(r));
    hex(r.bytes);
    m_csv.rawField() += m_crcs[std::size_t(FrameDecoder::crc(r))];
    roundTrip(r.roundTripUs);
    m_csv.endRow();
}

const QByteArray &MonitorCsvRows::whatOf(const FrameRecord &r)
{
    const std::optional<std::uint64_t> key = whatKey(r);
    if (!key) {
        m_what = fieldBytes(FrameDecoder::what(r));
        return m_what;
    }
    auto kept = m_whats.find(*key);
    if (kept == m_whats.end())
        kept = m_whats.insert(*key, fieldBytes(FrameDecoder::what(r)));
    return *kept;
}

// "41 04 40 00", from a fixed table.
void MonitorCsvRows::hex(const QByteArray &bytes)
{
    QByteArray &out = m_csv.rawField();
    if (bytes.isEmpty())
        return;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const qsizetype at = out.size();
    out.resize(at + bytes.size() * 3 - 1);
    char *to = out.data() + at;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            *to++ = ' ';
        *to++ = kDigits[std::uint8_t(bytes[i]) >> 4];
        *to++ = kDigits[std::uint8_t(bytes[i]) & 0xF];
    }
}

// Milliseconds with one decimal, rounded as QString::number(ms, 'f', 1)
// rounds: the nearest to the value the double holds, and an exact half
// (x.x25 and x.x75 ms are exact in binary) away from zero.
void MonitorCsvRows::roundTrip(std::int64_t us)
{
    QByteArray &out = m_csv.rawField();
    if (us < 0)
        return;
    char text[32];
    char *end = text;
    if (us % 500 == 250) {
        const std::int64_t tenths = (us + 50) / 100;
        end = std::to_chars(text, text + sizeof text, tenths / 10).ptr;
        *end++ = '.';
        *end++ = char('0' + tenths % 10);
    } else {
        end = std::to_chars(text, text + sizeof text, double(us) / 1000.0, std::chars_format::fixed, 1).ptr;
    }
    out.append(text, end - text);
}

} // namespace monitor
