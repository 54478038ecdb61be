/*
 * Lays a line report and its recommendation out as rows of translated name and value, and has the
 * advice worded in the same language. Both functions only read their arguments and keep nothing
 * between calls. A figure that was not measured still gets its row, so the rows of a serial line
 * stay the same from check to check.
 */
#include "monitor/LineCheckFigures.h"

#include "monitor/LineCheckTexts.h"
#include "toolkit/Translation.h"

namespace T = LineCheckTexts;

namespace {

// An empty value becomes a dash, any other gets one decimal: 3.26 gives "3.3 ms".
QString millis(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 1) + QStringLiteral(" ms") : QStringLiteral("-");
}

} // namespace

QList<QPair<QString, QString>> lineCheckFigures(const modbus::LineReport &report,
                                                const modbus::LineRecommendation &recommended, int baudRate)
{
    QList<QPair<QString, QString>> rows;
    rows.append({tk::tr(report.network ? T::kRoundTrip : T::kReplyTime),
                 tk::tr(T::kMinMedianP99)
                     .arg(millis(report.replyMinMs), millis(report.replyMedianMs), millis(report.replyP99Ms))});
    if (!report.network) {
        rows.append(
            {tk::tr(T::kLatency), report.adapterLatencyMs ? millis(report.adapterLatencyMs) : tk::tr(T::kNoLatency)});
        rows.append({tk::tr(T::kEcho), tk::tr(report.echo ? T::kYes : T::kNo)});
        // Each arg() in a chain fills the lowest marker left, so the measured time, the baud rate
        // and the expected time must come in this order. The measured one goes in as text because
        // it may be a dash.
        rows.append({tk::tr(T::kCharTime),
                     tk::tr(T::kCharTimeValue)
                         .arg(report.charTimeUs ? QString::number(*report.charTimeUs, 'f', 0) : QStringLiteral("-"))
                         .arg(baudRate)
                         .arg(report.expectedCharTimeUs, 0, 'f', 0)});
    }
    const modbus::LineErrors &e = report.errors;
    // Seven values for %1 to %7, in the order of the text. The rate is a fraction: 0.025 is shown
    // as 2.5, and the percent sign is part of the text.
    rows.append({tk::tr(T::kErrors), tk::tr(T::kErrorsValue)
                                         .arg(e.crc)
                                         .arg(e.address)
                                         .arg(e.length)
                                         .arg(e.mismatch)
                                         .arg(e.timeout)
                                         .arg(e.exception)
                                         .arg(100 * report.rate(e.total()), 0, 'f', 1)});
    rows.append({tk::tr(T::kExchanges), tk::tr(T::kExchangesValue).arg(report.exchanges).arg(report.answered)});
    rows.append({tk::tr(T::kRecommended), tk::tr(T::kRecommendedValue)
                                              .arg(tk::tr(recommended.fastPace ? T::kFastPace : T::kStandardPace))
                                              .arg(recommended.probeWindowMs)});
    return rows;
}

QStringList lineCheckAdvice(const modbus::LineReport &report, const modbus::LineRecommendation &recommended,
                            const modbus::AdviceContext &context)
{
    // Advice arrives as a pair of texts; the first is ignored and the Chinese one is looked up, as
    // for the window's other texts.
    return modbus::adviseOn(report, recommended, context,
                            [](const char *, const char *chinese) { return tk::tr(QString::fromUtf8(chinese)); });
}
