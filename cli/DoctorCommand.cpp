/*
 * Measures the quality of the connected line and reports it. run() connects, lets a LineCheck
 * advance from the session's aroundTick hook while the event loop runs, then turns the findings
 * into advice. The report goes to standard output, as JSON or text, and the --apply message to
 * standard error, so the JSON stays parsable. Storing the recommendation comes last and needs at
 * least one answered exchange.
 */
#include "cli/DoctorCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "link/LineAdvice.h"
#include "session/LineCheck.h"
#include "session/LineCheckFindings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

namespace {

// The time a check may run past its ten seconds: the last read ends by its
// time-out long before.
constexpr int kCheckLimitMs = 60'000;

// A figure in the JSON: two decimals, null where the line has none.
QJsonValue jsonNumber(const std::optional<double> &value)
{
    // Scaling by 100 before rounding keeps two decimals: 3.14159 becomes 314.159, then 314, then
    // 3.14.
    return value ? QJsonValue(std::round(*value * 100) / 100) : QJsonValue(QJsonValue::Null);
}

QString millis(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 1) + QStringLiteral(" ms") : QStringLiteral("-");
}

// The keys are the same for every line: figures that mean nothing over a network, such as the baud
// rate, are null instead of left out, so a script can read them without testing for the key.
QJsonObject toJson(const modbus::LineReport &report, const modbus::LineRecommendation &recommended,
                   const QStringList &advice, int baudRate)
{
    const modbus::LineErrors &e = report.errors;
    const QJsonObject errors{{"crc", e.crc},           {"address", e.address}, {"length", e.length},
                             {"mismatch", e.mismatch}, {"timeout", e.timeout}, {"exception", e.exception}};
    // The rates are built by walking the errors object, so both carry the same keys, and a kind of
    // error added above gets its rate without a change here. Four decimals are kept: 0.01234
    // becomes 0.0123.
    QJsonObject rates;
    for (auto k = errors.begin(); k != errors.end(); ++k)
        rates.insert(k.key(), std::round(report.rate(k.value().toInt()) * 1e4) / 1e4);
    return {{"replyTimeMs", QJsonObject{{"min", jsonNumber(report.replyMinMs)},
                                        {"median", jsonNumber(report.replyMedianMs)},
                                        {"p99", jsonNumber(report.replyP99Ms)}}},
            {"adapterLatencyMs", jsonNumber(report.adapterLatencyMs)},
            {"echo", report.echo},
            {"charTimeUs", jsonNumber(report.charTimeUs)},
            {"expectedCharTimeUs", report.network ? QJsonValue(QJsonValue::Null)
                                                  : QJsonValue(std::round(report.expectedCharTimeUs * 10) / 10)},
            {"baud", report.network ? QJsonValue(QJsonValue::Null) : QJsonValue(baudRate)},
            {"network", report.network},
            {"errors", errors},
            {"errorRates", rates},
            {"byteErrorRate", std::round(report.byteErrorRate * 1e5) / 1e5},
            {"exchanges", report.exchanges},
            {"recommended", QJsonObject{{"pace", recommended.fastPace ? "fast" : "standard"},
                                        {"probeWindowMs", recommended.probeWindowMs}}},
            {"advice", QJsonArray::fromStringList(advice)}};
}

void printText(QTextStream &out, const modbus::LineReport &report, const modbus::LineRecommendation &recommended,
               const QStringList &advice, const QString &port, int baudRate)
{
    const modbus::LineErrors &e = report.errors;
    out << "Line check on " << port << ": " << report.exchanges << " exchanges, " << report.answered << " answered"
        << Qt::endl;
    out << (report.network ? "Round trip: min " : "Reply time: min ") << millis(report.replyMinMs) << ", median "
        << millis(report.replyMedianMs) << ", p99 " << millis(report.replyP99Ms) << Qt::endl;
    // Latency, echo and character time belong to a serial line; over a network the text drops
    // these lines, where the JSON keeps their keys.
    if (!report.network) {
        out << "Adapter latency: "
            << (report.adapterLatencyMs ? millis(report.adapterLatencyMs)
                                        : QStringLiteral("none (bytes come as the line carries them)"))
            << ", chunks of " << report.medianChunkBytes << " bytes (median)" << Qt::endl;
        out << "Local echo: " << (report.echo ? "yes" : "no") << Qt::endl;
        out << "Character time: "
            << (report.charTimeUs ? QString::number(*report.charTimeUs, 'f', 0) + QStringLiteral(" us")
                                  : QStringLiteral("-"))
            << " (" << baudRate << " baud gives " << QString::number(report.expectedCharTimeUs, 'f', 0) << " us)"
            << Qt::endl;
    }
    // rate() gives a fraction, here for all kinds of error together: 0.025 prints as "2.5 %".
    out << "Errors: crc " << e.crc << ", address " << e.address << ", length " << e.length << ", mismatch "
        << e.mismatch << ", timeout " << e.timeout << ", exception " << e.exception << " ("
        << QString::number(100 * report.rate(e.total()), 'f', 1) << " % of the exchanges)" << Qt::endl;
    out << "Recommended: " << (recommended.fastPace ? "fast" : "standard") << " pace, probe window "
        << recommended.probeWindowMs << " ms" << Qt::endl;
    for (const QString &line : advice)
        out << "- " << line << Qt::endl;
}

int apply(CliSession &session, const modbus::LineRecommendation &recommended)
{
    // An empty result means nothing was kept, and the command fails even though the report is
    // already printed. The message below shows the values handed back, not the ones passed in.
    const auto tuning = keepRecommendation(session.curtain(), recommended);
    if (!tuning)
        return kExitNoAnswer;
    QTextStream(stderr) << "kestra-cli: kept for the adapter " << session.curtain().adapterKey() << ": "
                        << (tuning->fastPace ? "fast" : "standard") << " pace, probe window " << tuning->probeWindowMs
                        << " ms (" << ProgramSettings::kFileName << ")" << Qt::endl;
    return kExitDone;
}

} // namespace

int DoctorCommand::run(CliSession &session)
{
    // Called without a block set, so the connect reads every block; its exit code is passed on as
    // it is.
    if (const int code = session.connectCurtain(); code != kExitDone)
        return code;
    LineCheck check(session.curtain());
    // A check that does not start ends the command before the hook is set, so there is nothing to
    // undo on this path.
    if (!check.start())
        return kExitRefused;
    // The session calls this right before and right after each tick, so a reply that completes
    // between two ticks is taken up before the next one. The lambda refers to the local check, so
    // the hook has to be cleared before run() returns; otherwise a later tick would call into a
    // destroyed object.
    session.aroundTick = [&check] { check.step(); };
    session.runUntil([&check] { return check.finished(); }, kCheckLimitMs);
    session.aroundTick = nullptr;
    // The check itself is asked, not the result of runUntil. Reaching kCheckLimitMs leads here as
    // well as Ctrl-C, and in both cases no partial report is printed.
    if (!check.finished())
        return kExitNoAnswer; // Ctrl-C
    const LineCheckFindings findings = findingsOf(check, session.curtain());
    const modbus::LineReport &report = findings.report;
    const modbus::LineRecommendation &recommended = findings.recommended;
    // Worked out once, so the text and the JSON give the same advice.
    const QStringList advice = modbus::adviseOn(report, recommended, findings.context);
    QTextStream out(stdout);
    if (session.options().json)
        JsonOutput::print(out, toJson(report, recommended, advice, session.baudRate()));
    else
        printText(out, report, recommended, advice, session.portName(), session.baudRate());
    // Tested after printing, so a silent line still gets its report and advice, while the exit
    // code tells a script that nothing answered. It also comes before --apply, so a recommendation
    // drawn from no answers is never kept for the adapter.
    if (report.answered == 0)
        return kExitNoAnswer;
    return session.options().apply ? apply(session, recommended) : kExitDone;
}
