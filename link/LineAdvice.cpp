#include "link/LineAdvice.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace modbus {

namespace {

QString percent(double share) { return QString::number(100.0 * share, 'f', share < 0.1 ? 1 : 0) + QLatin1Char('%'); }

// The adapter's latency timer, where it is set on this system.
QString latencyAdvice(double latencyMs, const AdviceContext &context)
{
    const QString held = QStringLiteral("The USB adapter hands received bytes over in chunks every %1 ms (its "
                                        "latency timer): every reply waits that long. ")
                             .arg(latencyMs, 0, 'f', 1);
    if (context.windows)
        return held + QStringLiteral("Set it to 1-4 ms: Device Manager -> Ports -> %1 -> Properties -> Port "
                                     "Settings -> Advanced -> Latency Timer (msec), then plug the adapter in again.")
                          .arg(context.device);
    const QString tty = QFileInfo(context.device).fileName();
    return held + QStringLiteral("Set it to 1-4 ms as root: echo 1 > /sys/bus/usb-serial/devices/%1/latency_timer "
                                 "(a udev rule keeps it after a re-plug).")
                      .arg(tty.startsWith(QLatin1String("ttyUSB")) ? tty : QStringLiteral("ttyUSBn"));
}

void adviseOnErrors(QStringList &advice, const LineReport &report)
{
    const LineErrors &e = report.errors;
    if (report.rate(e.crc + e.length) >= kCleanLineErrorRate)
        advice << QStringLiteral("%1 of the replies came back damaged (CRC or length): check the wiring (A and B "
                                 "not swapped, the shield and the ground), the 120 ohm termination at both ends of "
                                 "the bus and no more, and that the parity is the curtain's.")
                      .arg(percent(report.rate(e.crc + e.length)));
    if (e.address > 0)
        advice << QStringLiteral("%1 replies came from another address: a second device answers on the bus (two "
                                 "curtains with one address?) or a byte is damaged on the way.")
                      .arg(e.address);
    if (e.mismatch > 0)
        advice << QStringLiteral("%1 replies answered another request: a second master may be polling the bus, or "
                                 "replies come so late that the next request has already gone.")
                      .arg(e.mismatch);
    if (report.rate(e.timeout) >= kCleanLineErrorRate)
        advice << QStringLiteral("%1 of the requests went unanswered: a damaged request (the wiring, the "
                                 "termination, the parity), a second master talking over it, or the curtain "
                                 "busy.")
                      .arg(percent(report.rate(e.timeout)));
    if (e.exception > 0)
        advice << QStringLiteral("The curtain refused %1 reads with an exception: it may be starting up or in a "
                                 "mode that does not answer them.")
                      .arg(e.exception);
}

} // namespace

LineRecommendation recommendFor(const LineReport &report, int defaultProbeWindowMs)
{
    LineRecommendation recommended;
    recommended.fastPace = report.answered > 0 && report.rate(report.errors.total()) < kCleanLineErrorRate;
    recommended.probeWindowMs =
        report.replyP99Ms ? int(std::ceil(*report.replyP99Ms * 1.25 + 2.0)) : defaultProbeWindowMs;
    return recommended;
}

QStringList adviseOn(const LineReport &report, const LineRecommendation &recommended, const AdviceContext &context)
{
    QStringList advice;
    if (report.answered == 0) {
        advice << QStringLiteral("Nothing was answered during the check: see that the curtain is powered, its "
                                 "address and baud rate, and the wiring.");
        return advice;
    }
    if (report.adapterLatencyMs)
        advice << latencyAdvice(*report.adapterLatencyMs, context);
    if (report.echo)
        advice << QStringLiteral("The adapter hears its own requests (RS-485 local echo). KESTRA drops them and "
                                 "works on, but another master may not: switch the adapter's echo off (on a 2-wire "
                                 "adapter: receive while sending off).");
    adviseOnErrors(advice, report);
    if (report.charTimeUs && report.expectedCharTimeUs > 0 &&
        std::abs(*report.charTimeUs - report.expectedCharTimeUs) > 0.15 * report.expectedCharTimeUs)
        advice << QStringLiteral("The replies come at %1 us a character where the baud rate gives %2 us: a clock "
                                 "that is off, or a converter between that runs at another rate.")
                      .arg(*report.charTimeUs, 0, 'f', 0)
                      .arg(report.expectedCharTimeUs, 0, 'f', 0);
    advice << (recommended.fastPace
                   ? QStringLiteral("Use the fast pace: the line was clean at it.")
                   : QStringLiteral("Keep the standard pace: the line is not clean enough for the fast one."));
    advice << QStringLiteral("Let the search wait %1 ms for an answer on this adapter (now %2 ms).")
                  .arg(recommended.probeWindowMs)
                  .arg(context.probeWindowNowMs);
    if (report.replyP99Ms && context.replyTimeoutMs > 0) {
        if (*report.replyP99Ms * 4 <= context.replyTimeoutMs)
            advice << QStringLiteral("The reply time-out (%1 ms) has ample margin over the slow replies (%2 ms).")
                          .arg(context.replyTimeoutMs)
                          .arg(*report.replyP99Ms, 0, 'f', 1);
        else
            advice << QStringLiteral("The reply time-out (%1 ms) leaves little margin over the slow replies (%2 "
                                     "ms): use the standard pace, and see why the curtain answers so late.")
                          .arg(context.replyTimeoutMs)
                          .arg(*report.replyP99Ms, 0, 'f', 1);
    }
    return advice;
}

} // namespace modbus
