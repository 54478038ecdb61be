#include "cli/WatchCommand.h"

#include "cli/CliRecording.h"
#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "cli/ObjectLines.h"
#include "model/Registers.h"
#include "pages/measurement/BeamSet.h"
#include "pages/measurement/MeasurementFields.h"
#include "pages/measurement/MeasurementIds.h"
#include "pages/measurement/MeasurementNames.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

constexpr int kMeasurementPage = 0;

// A value goes into a CSV line as it is, or quoted when it holds a comma or
// a quote.
QString csv(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')))
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QStringList WatchCommand::defaultFields()
{
    QStringList fields;
    for (int code = 1; code <= 14; ++code)
        fields << MeasurementNames::name(code).value_or(QString());
    return fields;
}

// The column order must stay the same as in row: time, the fields as given, then beams if asked
// for.
QString WatchCommand::header(const QStringList &fields, bool beams)
{
    return QStringLiteral("time,") + fields.join(QLatin1Char(',')) + (beams ? QStringLiteral(",beams") : QString());
}

QString WatchCommand::row(CliSession &session, const QDateTime &at, const QStringList &fields, bool beams)
{
    QStringList columns{at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))};
    // What the measurement page shows, from the values it shows, not from
    // its controls.
    const MeasurementFields &shown = session.curtain().pages().page1().fields();
    for (const QString &field : fields)
        columns << csv(shown.shown(field).value_or(QString()));
    if (beams)
        columns << beamText(session);
    return columns.join(QLatin1Char(','));
}

// One character a beam, as the grid paints it: masked beams are masked
// whatever they see.
QString WatchCommand::beamText(CliSession &session)
{
    const SharedState &st = session.st();
    const BeamSet blocked(&st.Block4000.DeviceImage[reg::BlockedFirst - Block4000Type::start]);
    const BeamSet masked(&st.Block3000.DeviceImage[reg::MaskFirst - Block3000Type::start]);
    const int beams = std::clamp(int(st.ChannelCount), 0, BeamSet::kBeams);
    QString text(beams, QLatin1Char('.'));
    for (int beam = 0; beam < beams; ++beam) {
        if (masked.has(beam))
            text[beam] = QLatin1Char('M');
        else if (blocked.has(beam))
            text[beam] = QLatin1Char('X');
    }
    return text;
}

// The lost line's adapter back on another port, and the curtain connected
// there; false when it did not come back in time, or did not answer there.
bool WatchCommand::followAdapter(CliSession &session, const std::function<bool()> &over, int limitMs)
{
    QTextStream err(stderr);
    err << "kestra-cli: the line is lost; waiting for the adapter to come back" << Qt::endl;
    std::optional<AdapterTracker::Replug> replug;
    session.runUntil(
        [&] {
            if (!replug)
                replug = session.takeAdapterBack();
            return replug || over();
        },
        limitMs);
    if (!replug)
        return false;
    err << "kestra-cli: reconnecting on " << AdapterTracker::shortName(replug->to.name) << Qt::endl;
    return session.reconnect() == kExitDone;
}

int WatchCommand::run(CliSession &session, const Source &source, int *printedOut)
{
    CliRecording recording(session);
    recording.begin();
    if (const int code = session.connectCurtain(); code != kExitDone)
        return code;
    if (!recording.start())
        return kExitNoAnswer;
    if (source.connected)
        source.connected();
    const CliOptions &o = session.options();
    const auto now = source.now ? source.now : [&recording] { return recording.replyTime(); };
    const auto ended = source.ended ? source.ended : [] { return false; };
    const QStringList fields = o.fields.isEmpty() ? defaultFields() : o.fields;
    SharedState &st = session.st();
    PageSet &pages = session.curtain().pages();
    pages.show(kMeasurementPage);
    pages.page1().onSamplingButton();
    if (!st.busySampling)
        return kExitRefused;

    ObjectLines objects(o);
    QTextStream out(stdout);
    const bool samplesShown = !objects.toStandardOutput();
    if (samplesShown)
        out << header(fields, o.beams) << Qt::endl;
    int printed = 0;
    const auto tell = qScopeGuard([&] {
        if (printedOut)
            *printedOut = printed;
    });
    // A sample is complete when its Block4100 reply is stored (the read of
    // Block4000 asks for Block4100 again). At the fast pace several replies
    // may come between two ticks, so this goes by every stored reply.
    // The duration is that of the live samples: it starts when the
    // sampling's opening reads are done and the page is polled live.
    QElapsedTimer clock;
    session.onLiveData = [&] {
        if (!clock.isValid())
            clock.start();
        if (!st.reqBlock4100Read && st.busyLivePoll && !ended()) {
            const QDateTime at = now();
            if (samplesShown)
                out << row(session, at, fields, o.beams) << Qt::endl;
            objects.take(st, at);
            ++printed;
        }
    };
    constexpr qint64 kStartMs = 60'000; // the opening reads end by their time-out long before
    const qint64 limitMs = o.durationS > 0 ? qint64(o.durationS * 1000) : std::numeric_limits<int>::max();
    const auto over = [&] {
        return (o.count > 0 && printed >= o.count) || (clock.isValid() && clock.elapsed() >= limitMs) || ended();
    };
    const auto runLimit = [&] {
        const qint64 left = clock.isValid() ? limitMs - clock.elapsed() : limitMs;
        return int(std::clamp<qint64>(left + kStartMs, 0, std::numeric_limits<int>::max()));
    };
    for (;;) {
        session.runUntil([&] { return !st.busySampling || over(); }, runLimit());
        // Ended by the reply time-out (its box said so): with
        // --follow-adapter, the adapter is awaited and sampled on again.
        if (st.busySampling || !o.followAdapter || session.interrupted() || over())
            break;
        if (!followAdapter(
                session, [&] { return over(); }, runLimit()))
            break;
        pages.page1().onSamplingButton();
        if (!st.busySampling)
            break;
    }
    session.onLiveData = nullptr;
    objects.ended();
    if (!st.busySampling)
        return kExitNoAnswer; // ended by the reply time-out; its box said so

    // The stop press sends the curtain's stop and waits for the read on the
    // line, as the page does; Ctrl-C comes here too.
    pages.page1().onSamplingButton();
    CliSession::clearInterrupt();
    session.runUntil([&] { return !st.busySampling; }, 30000);
    recording.stop();
    return st.busySampling ? kExitNoAnswer : kExitDone;
}
