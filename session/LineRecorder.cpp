#include "session/LineRecorder.h"

#include "session/CurtainSession.h"

LineRecorder::LineRecorder(CurtainSession &session)
    : m_session(session)
{
    use(std::make_unique<record::SessionRecorder>());
}

void LineRecorder::setClocks(record::SessionRecorder::Clock clock, record::SessionRecorder::WallClock wall)
{
    stop();
    use(std::make_unique<record::SessionRecorder>(std::move(clock), std::move(wall)));
}

void LineRecorder::use(std::unique_ptr<record::SessionRecorder> recorder)
{
    m_recorder = std::move(recorder);
    m_recorder->writer().onEnded = [this] {
        if (onEnded)
            onEnded();
    };
}

LineRecorder::~LineRecorder() { stop(); }

void LineRecorder::hold()
{
    m_recorder->begin();
    m_session.line().setTap(m_recorder.get());
}

bool LineRecorder::start(const QString &path, record::RecordingWriter::Limits limits)
{
    const LineChoice &line = m_session.lineChoice();
    const record::SessionRecorder::LineSettings settings{line.portName(), std::uint32_t(line.baudRate()),
                                                         line.parityLetter(), std::uint8_t(line.address())};
    if (!m_recorder->start(path, record::SessionRecorder::headerFor(m_session.state(), settings), limits)) {
        m_session.line().setTap(nullptr);
        return false;
    }
    m_session.line().setTap(m_recorder.get());
    return true;
}

void LineRecorder::stop()
{
    m_session.line().setTap(nullptr);
    if (m_recorder->recording())
        m_recorder->stop();
    else if (m_recorder->holding())
        m_recorder->abandon();
}
