#include "cli/CliRecording.h"

#include "cli/CliSession.h"
#include "record/RecordingTexts.h"
#include "toolkit/Translation.h"

#include <QTextStream>

namespace {

void say(const QString &text) { QTextStream(stderr) << "kestra-cli: " << tk::tr(text) << Qt::endl; }

} // namespace

CliRecording::CliRecording(CliSession &session)
    : m_session(session)
{
    m_recorder.writer().onEnded = [this] { say(m_recorder.writer().message()); };
}

CliRecording::~CliRecording() { m_session.curtain().line().setTap(nullptr); }

bool CliRecording::wanted() const { return !m_session.options().recordFile.isEmpty(); }

void CliRecording::begin()
{
    if (!wanted())
        return;
    m_recorder.begin();
    m_session.curtain().line().setTap(&m_recorder);
}

bool CliRecording::start()
{
    if (!wanted())
        return true;
    const record::SessionRecorder::LineSettings line{m_session.portName(), std::uint32_t(m_session.baudRate()),
                                                     m_session.line().parityLetter(),
                                                     std::uint8_t(m_session.address())};
    const CliOptions &o = m_session.options();
    record::RecordingWriter::Limits limits;
    if (o.recordMaxBytes > 0)
        limits.maxBytes = o.recordMaxBytes;
    limits.maxDurationMs = o.recordMaxMs;
    if (m_recorder.start(o.recordFile, record::SessionRecorder::headerFor(m_session.st(), line), limits))
        return true;
    m_session.curtain().line().setTap(nullptr);
    say(m_recorder.writer().message());
    return false;
}

void CliRecording::stop()
{
    if (!m_recorder.recording())
        return;
    m_recorder.stop();
    m_session.curtain().line().setTap(nullptr);
    if (m_recorder.writer().state() == record::RecordingWriter::State::Failed)
        say(m_recorder.writer().message());
}

QDateTime CliRecording::replyTime() const
{
    return m_recorder.recording() ? QDateTime::fromMSecsSinceEpoch(m_recorder.lastReceivedWallMs())
                                  : QDateTime::currentDateTime();
}
