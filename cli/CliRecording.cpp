/*
 * Drives the session's recorder from the --record options and puts its messages on standard error;
 * begin(), start() and stop() run in that order, the first two doing nothing without a file name.
 */
#include "cli/CliRecording.h"

#include "cli/CliSession.h"
#include "record/RecordingTexts.h"
#include "setting/LocalClock.h"
#include "toolkit/Translation.h"

#include <QTextStream>

namespace {

void say(const QString &text) { QTextStream(stderr) << "kestra-cli: " << tk::tr(text) << Qt::endl; }

} // namespace

CliRecording::CliRecording(CliSession &session)
    : m_session(session)
    , m_recorder(session.curtain().recorder())
{
    m_recorder.onEnded = [this] { say(m_recorder.message()); };
}

CliRecording::~CliRecording()
{
    // The handler captures this, and the recorder belongs to the session, so it is detached before
    // stop() can call it.
    m_recorder.onEnded = nullptr;
    m_recorder.stop();
}

bool CliRecording::wanted() const { return !m_session.options().recordFile.isEmpty(); }

void CliRecording::begin()
{
    if (wanted())
        m_recorder.hold();
}

bool CliRecording::start()
{
    if (!wanted())
        return true;
    const CliOptions &o = m_session.options();
    record::RecordingWriter::Limits limits;
    // Zero keeps the writer's default size, while a zero duration is passed on as no limit.
    if (o.recordMaxBytes > 0)
        limits.maxBytes = o.recordMaxBytes;
    limits.maxDurationMs = o.recordMaxMs;
    if (m_recorder.start(o.recordFile, limits))
        return true;
    say(m_recorder.message());
    return false;
}

void CliRecording::stop()
{
    // A recording that ended by itself was already reported through onEnded.
    if (!m_recorder.recording())
        return;
    m_recorder.stop();
    if (m_recorder.failed())
        say(m_recorder.message());
}

QDateTime CliRecording::replyTime() const
{
    return m_recorder.recording() ? QDateTime::fromMSecsSinceEpoch(m_recorder.recorder().lastReceivedWallMs())
                                  : LocalClock::shared();
}
