/*
 * Puts the live backend and an optional replay behind one SerialBackend. m_current points at the
 * one in use and starts at the live line; open() chooses by port name, and most other calls go
 * straight to it. Chunks and fatal errors travel the other way, through the callbacks adopt()
 * installs on each line.
 */
#include "record/SessionLine.h"

namespace record {

SessionLine::SessionLine(std::unique_ptr<serial::SerialBackend> live)
    : m_live(std::move(live))
    , m_current(m_live.get())
{
    adopt(*m_live, true);
}

SessionLine::~SessionLine()
{
    close();
    // The callbacks capture this, so the live line must not reach them once the members are being
    // destroyed.
    m_live->onChunk = nullptr;
    m_live->onFatal = nullptr;
}

void SessionLine::adopt(serial::SerialBackend &backend, bool tapped)
{
    backend.onChunk = [this, tapped](const QByteArray &chunk) {
        // m_tap is read for each chunk, so a tap set later takes effect at once.
        if (tapped && m_tap)
            m_tap->received(chunk);
        if (onChunk)
            onChunk(chunk);
    };
    backend.onFatal = [this](Fatal fatal) {
        if (onFatal)
            onFatal(fatal);
    };
}

void SessionLine::setReplay(std::unique_ptr<ReplayLine> replay)
{
    // Assigning m_replay destroys the old replay, so m_current has to leave it first or it would
    // dangle.
    if (m_replay && m_current == m_replay.get()) {
        m_replay->close();
        m_current = m_live.get();
    }
    m_replay = std::move(replay);
    if (m_replay)
        adopt(*m_replay, false);
}

serial::SerialBackend::OpenResult SessionLine::open(const QString &portName, int baudRate, char parity)
{
    close();
    m_errorText.clear();
    if (ReplayLine::handles(portName)) {
        // On this refusal m_current stays where it was, closed, and m_errorText hides its error
        // text until the next open().
        if (!m_replay || m_replay->portName() != portName) {
            m_errorText = QStringLiteral("没有载入此录像");
            return OpenResult::NotFound;
        }
        m_current = m_replay.get();
    } else {
        m_current = m_live.get();
    }
    return m_current->open(portName, baudRate, parity);
}

void SessionLine::close()
{
    m_live->close();
    if (m_replay)
        m_replay->close();
}

bool SessionLine::isOpen() const { return m_current->isOpen(); }
void SessionLine::purge() { m_current->purge(); }

bool SessionLine::write(const QByteArray &block)
{
    // Told first: a reply can come before write() returns.
    if (m_tap && m_current == m_live.get())
        m_tap->sent(block);
    return m_current->write(block);
}

QString SessionLine::errorText() const { return m_errorText.isEmpty() ? m_current->errorText() : m_errorText; }
bool SessionLine::refusesWrites() const { return m_current->refusesWrites(); }
// The line's own time: the live line's (a simulated line keeps its own), or
// the replay's.
long long SessionLine::lineClockUs() const { return m_current->lineClockUs(); }

} // namespace record
