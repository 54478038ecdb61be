/*
 * Turns a measured LineReport into settings and into advice text. recommendFor picks the pace and
 * the probe window; adviseOn takes that result with the same report and appends a text for each
 * finding, or a single one when nothing was answered. The texts are given as English and Chinese
 * pairs, and AdviceWords picks one before any numbers are filled in, so both must use the same
 * placeholders for the same values. Nothing is kept between calls.
 */
#include "link/LineAdvice.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace modbus {

// The default picker: it ignores the second text.
QString englishWords(const char *english, const char *) { return QString::fromUtf8(english); }

namespace {

// Shares under a tenth keep one decimal, so that small rates stay distinguishable: 0.034 reads
// "3.4%", while 0.25 reads "25%".
QString percent(double share) { return QString::number(100.0 * share, 'f', share < 0.1 ? 1 : 0) + QLatin1Char('%'); }

// The adapter's latency timer, where it is set on this system.
QString latencyAdvice(double latencyMs, const AdviceContext &context, const AdviceWords &words)
{
    // The number is filled in before the second part is appended, so that part can start again at
    // %1 for the device. A latency of 16 reads "16.0".
    const QString held = words("The USB adapter hands received bytes over in chunks every %1 ms (its "
                               "latency timer): every reply waits that long. ",
                               "USB 转换器每 %1 ms 才成块交出收到的字节（其延迟计时器）：每个回复都要多等这么久。")
                             .arg(latencyMs, 0, 'f', 1);
    if (context.windows)
        return held + words("Set it to 1-4 ms: Device Manager -> Ports -> %1 -> Properties -> Port "
                            "Settings -> Advanced -> Latency Timer (msec), then plug the adapter in again.",
                            "请设为 1-4 ms：设备管理器 -> 端口 -> %1 -> 属性 -> 端口设置 -> 高级 -> "
                            "延迟计时器（毫秒），然后重新插入转换器。")
                          .arg(context.device);
    // The sysfs path takes the bare tty name, so /dev/ttyUSB0 becomes ttyUSB0. A name of another
    // form, such as a by-id link, would give a path that does not exist, and the text shows
    // ttyUSBn for the reader to replace.
    const QString tty = QFileInfo(context.device).fileName();
    return held + words("Set it to 1-4 ms as root: echo 1 > /sys/bus/usb-serial/devices/%1/latency_timer "
                        "(a udev rule keeps it after a re-plug).",
                        "请以 root 身份设为 1-4 ms：echo 1 > /sys/bus/usb-serial/devices/%1/latency_timer（用 udev "
                        "规则可在重新插入后保持）。")
                      .arg(tty.startsWith(QLatin1String("ttyUSB")) ? tty : QStringLiteral("ttyUSBn"));
}

void adviseOnErrors(QStringList &advice, const LineReport &report, const AdviceWords &words)
{
    const LineErrors &e = report.errors;
    // The two counts are added before the rate is taken: 0.6% CRC and 0.6% length errors make 1.2%
    // and are reported, though neither reaches the 1% limit alone.
    if (report.rate(e.crc + e.length) >= kCleanLineErrorRate)
        advice << words("%1 of the replies came back damaged (CRC or length): check the wiring (A and B "
                        "not swapped, the shield and the ground), the 120 ohm termination at both ends of "
                        "the bus and no more, and that the parity is the curtain's.",
                        "%1 的回复已损坏（CRC 或长度错误）：请检查接线（A、B "
                        "未接反，屏蔽和接地）、仅在总线两端各接一个 120 欧终端电阻，以及校验位与光栅一致。")
                      .arg(percent(report.rate(e.crc + e.length)));
    // Replies from a wrong address, to another request or with an exception are reported from the
    // first one on and as a count. Damaged replies and time-outs must reach the clean-line rate
    // first, and are given as a share.
    if (e.address > 0)
        advice << words("%1 replies came from another address: a second device answers on the bus (two "
                        "curtains with one address?) or a byte is damaged on the way.",
                        "%1 个回复来自其他地址：总线上有第二个设备在回答（两台光栅地址相同？），或字节在传输中损坏。")
                      .arg(e.address);
    if (e.mismatch > 0)
        advice << words("%1 replies answered another request: a second master may be polling the bus, or "
                        "replies come so late that the next request has already gone.",
                        "%1 个回复答的是另一条请求：可能有第二个主站在轮询总线，或回复来得太晚，下一条请求已经发出。")
                      .arg(e.mismatch);
    if (report.rate(e.timeout) >= kCleanLineErrorRate)
        advice << words("%1 of the requests went unanswered: a damaged request (the wiring, the "
                        "termination, the parity), a second master talking over it, or the curtain "
                        "busy.",
                        "%1 的请求没有回复：请求已损坏（接线、终端电阻、校验位），有第二个主站同时发送，或光栅正忙。")
                      .arg(percent(report.rate(e.timeout)));
    if (e.exception > 0)
        advice << words("The curtain refused %1 reads with an exception: it may be starting up or in a "
                        "mode that does not answer them.",
                        "光栅以异常码拒绝了 %1 次读取：它可能正在启动，或处于不回答这些读取的模式。")
                      .arg(e.exception);
}

} // namespace

LineRecommendation recommendFor(const LineReport &report, int defaultProbeWindowMs)
{
    LineRecommendation recommended;
    // The errors are judged by their total, and the limit itself is not clean: exactly 1% keeps
    // the standard pace, which matches the >= tests in adviseOnErrors.
    recommended.fastPace = report.answered > 0 && report.rate(report.errors.total()) < kCleanLineErrorRate;
    // Rounded up, so the window is not shorter than the computed time: a P99 of 20 ms gives 25 + 2
    // = 27 ms, and 20.5 ms gives 27.625, so 28 ms. Without a P99 the caller's default stands.
    recommended.probeWindowMs =
        report.replyP99Ms ? int(std::ceil(*report.replyP99Ms * 1.25 + 2.0)) : defaultProbeWindowMs;
    return recommended;
}

QStringList adviseOn(const LineReport &report, const LineRecommendation &recommended, const AdviceContext &context,
                     const AdviceWords &words)
{
    QStringList advice;
    // A silent line gets this one text and no tuning advice, whatever the recommendation holds.
    if (report.answered == 0) {
        advice << words("Nothing was answered during the check: see that the curtain is powered, its "
                        "address and baud rate, and the wiring.",
                        "诊断期间没有任何回复：请检查光栅是否上电、其地址和波特率，以及接线。");
        return advice;
    }
    if (report.adapterLatencyMs)
        advice << latencyAdvice(*report.adapterLatencyMs, context, words);
    if (report.echo)
        advice << words("The adapter hears its own requests (RS-485 local echo). KESTRA drops them and "
                        "works on, but another master may not: switch the adapter's echo off (on a 2-wire "
                        "adapter: receive while sending off).",
                        "转换器收到了自己发出的请求（RS-485 本地回波）。KESTRA "
                        "会丢弃它们并照常工作，但其他主站未必能：请关闭转换器的回波（两线制转换器：关闭发送时接收）。");
    adviseOnErrors(advice, report, words);
    // Both a measured and a positive expected time are needed. The 15% band runs both ways: with
    // 1000 us expected, a time below 850 or above 1150 us is reported.
    if (report.charTimeUs && report.expectedCharTimeUs > 0 &&
        std::abs(*report.charTimeUs - report.expectedCharTimeUs) > 0.15 * report.expectedCharTimeUs)
        advice << words("The replies come at %1 us a character where the baud rate gives %2 us: a clock "
                        "that is off, or a converter between that runs at another rate.",
                        "回复每个字符 %1 us，而波特率应为 %2 us：时钟有偏差，或中间的转换器以其他速率运行。")
                      .arg(*report.charTimeUs, 0, 'f', 0)
                      .arg(report.expectedCharTimeUs, 0, 'f', 0);
    // The pace and the probe window below are added unconditionally, so a line that answered gets
    // at least these two texts even when no fault was found.
    advice << (recommended.fastPace
                   ? words("Use the fast pace: the line was clean at it.", "使用快速节奏：线路在此节奏下无误码。")
                   : words("Keep the standard pace: the line is not clean enough for the fast one.",
                           "保持标准节奏：线路误码较多，不宜使用快速节奏。"));
    // %1 is the recommended window and %2 the present one; the text is given even when the two are
    // equal.
    advice << words("Let the search wait %1 ms for an answer on this adapter (now %2 ms).",
                    "此转换器上搜索等待回复 %1 ms（当前 %2 ms）。")
                  .arg(recommended.probeWindowMs)
                  .arg(context.probeWindowNowMs);
    // The comparison is left out when there is no P99 or when the context gives no reply time-out
    // (0, its default).
    if (report.replyP99Ms && context.replyTimeoutMs > 0) {
        // Ample means at least four times the slow replies: a time-out of 1000 ms passes with a
        // P99 of up to 250 ms, and 251 ms gets the warning instead.
        if (*report.replyP99Ms * 4 <= context.replyTimeoutMs)
            advice << words("The reply time-out (%1 ms) has ample margin over the slow replies (%2 ms).",
                            "回复超时（%1 ms）相对于最慢的回复（%2 ms）余量充足。")
                          .arg(context.replyTimeoutMs)
                          .arg(*report.replyP99Ms, 0, 'f', 1);
        else
            advice
                << words(
                       "The reply time-out (%1 ms) leaves little margin over the slow replies (%2 "
                       "ms): use the standard pace, and see why the curtain answers so late.",
                       "回复超时（%1 ms）相对于最慢的回复（%2 ms）余量不足：请使用标准节奏，并查明光栅为何回复这么慢。")
                       .arg(context.replyTimeoutMs)
                       .arg(*report.replyP99Ms, 0, 'f', 1);
    }
    return advice;
}

} // namespace modbus
