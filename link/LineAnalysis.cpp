#include "link/LineAnalysis.h"

#include "link/LineTiming.h"

#include <algorithm>
#include <cmath>

namespace modbus {

namespace {

// The value below which `share` of the sorted values lie.
double quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(std::ceil(share * double(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

double median(const std::vector<double> &values) { return quantile(values, 0.5); }

void countVerdict(LineErrors &errors, Verdict verdict)
{
    switch (verdict) {
    case Verdict::CrcError: ++errors.crc; break;
    case Verdict::WrongAddress: ++errors.address; break;
    case Verdict::LengthError:
    case Verdict::HeaderError: ++errors.length; break;
    case Verdict::Mismatch:
    case Verdict::WrongTransaction:
    case Verdict::NoRequest:
    case Verdict::UnknownFunction: ++errors.mismatch; break;
    case Verdict::ExceptionReply:
    case Verdict::GatewayFailure: ++errors.exception; break;
    case Verdict::ReadReply:
    case Verdict::WriteAck: break;
    }
}

bool answered(const TimedExchange &exchange)
{
    return std::ranges::any_of(exchange.verdicts, [](Verdict v) {
        return v == Verdict::ReadReply || v == Verdict::WriteAck || v == Verdict::ExceptionReply;
    });
}

// The reply's chunks: those behind the echo, when the request came back
// ahead of it (an echo and a reply handed over together count as reply).
// `echoEndUs` is when the echo's last byte came, where it came in a chunk
// of its own: the request's end as the line itself shows it.
std::vector<TimedExchange::Chunk> replyChunks(const TimedExchange &exchange, long long *echoEndUs)
{
    std::vector<TimedExchange::Chunk> reply;
    int echoLeft = exchange.echo ? exchange.requestBytes : 0;
    for (const TimedExchange::Chunk &chunk : exchange.chunks) {
        if (echoLeft >= chunk.bytes) {
            echoLeft -= chunk.bytes;
            if (echoLeft == 0)
                *echoEndUs = chunk.atUs;
            continue;
        }
        reply.push_back({chunk.atUs, chunk.bytes - echoLeft});
        echoLeft = 0;
    }
    return reply;
}

// The per-byte damage p that makes the expected number of replies failing
// their CRC, sum of 1 - (1 - p)^n over the replies heard, what was counted.
double byteErrorRate(const std::vector<int> &heardLengths, int damaged)
{
    if (damaged <= 0 || heardLengths.empty())
        return 0;
    double low = 0, high = 1;
    for (int step = 0; step < 50; ++step) {
        const double p = (low + high) / 2;
        double expected = 0;
        for (int n : heardLengths)
            expected += 1 - std::pow(1 - p, n);
        (expected < damaged ? low : high) = p;
    }
    return (low + high) / 2;
}

} // namespace

LineReport analyseLine(const LineUnderTest &line, const std::vector<TimedExchange> &exchanges)
{
    LineReport report;
    report.network = line.network;
    report.exchanges = int(exchanges.size());
    report.expectedCharTimeUs = line.network ? 0 : 1e6 * line.bitsPerCharacter / std::max(1, line.baudRate);
    std::vector<double> gapsMs, chunkBytes, charTimesUs, writtenTimesMs;
    std::vector<int> heardLengths;
    for (const TimedExchange &exchange : exchanges) {
        for (Verdict verdict : exchange.verdicts)
            countVerdict(report.errors, verdict);
        // A reply heard damaged leaves its window to close: that is its
        // error, not a time-out.
        if (exchange.missed && exchange.verdicts.empty())
            ++report.errors.timeout;
        report.echo = report.echo || exchange.echo;
        for (std::size_t k = 0; k < exchange.verdicts.size(); ++k)
            heardLengths.push_back(exchange.replyBytes);
        if (!answered(exchange))
            continue;
        long long echoEndUs = exchange.writtenUs;
        const std::vector<TimedExchange::Chunk> reply = replyChunks(exchange, &echoEndUs);
        if (reply.empty())
            continue;
        ++report.answered;
        const long long firstUs = reply.front().atUs;
        report.replyTimesMs.push_back(double(firstUs - std::max(exchange.requestEndUs, echoEndUs)) / 1000.0);
        writtenTimesMs.push_back(double(firstUs - echoEndUs) / 1000.0);
        int bytes = 0;
        for (std::size_t k = 0; k < reply.size(); ++k) {
            chunkBytes.push_back(reply[k].bytes);
            bytes += reply[k].bytes;
            if (k > 0)
                gapsMs.push_back(double(reply[k].atUs - reply[k - 1].atUs) / 1000.0);
        }
        // The bytes behind the first chunk came in the time from it to the last.
        const int behindFirst = bytes - reply.front().bytes;
        if (reply.size() > 1 && behindFirst > 0)
            charTimesUs.push_back(double(reply.back().atUs - reply.front().atUs) / behindFirst);
    }
    if (!report.replyTimesMs.empty()) {
        if (line.noWire || std::ranges::min(report.replyTimesMs) < 0) {
            report.fromWriting = true;
            report.replyTimesMs = writtenTimesMs;
        }
        report.replyMinMs = std::ranges::min(report.replyTimesMs);
        report.replyMedianMs = median(report.replyTimesMs);
        report.replyP99Ms = quantile(report.replyTimesMs, 0.99);
    }
    if (!chunkBytes.empty())
        report.medianChunkBytes = median(chunkBytes);
    if (line.network)
        return report;
    if (gapsMs.size() >= 3 && median(gapsMs) >= kLatencyFloorMs)
        report.adapterLatencyMs = std::round(median(gapsMs) * 10) / 10;
    if (!charTimesUs.empty())
        report.charTimeUs = std::round(median(charTimesUs) * 10) / 10;
    report.byteErrorRate = byteErrorRate(heardLengths, report.errors.crc);
    return report;
}

} // namespace modbus
