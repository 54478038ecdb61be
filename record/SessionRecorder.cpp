/*
 * Turns line traffic into a recording, either streamed to the writer or first kept in memory.
 * After begin(), take() queues chunks in m_held; start() opens the file, writes the queue out in
 * order and ends the holding, after which take() appends directly. Times are readings of m_clock,
 * with m_beganMs as the zero point and m_beganWallMs as the same moment in wall time.
 */
#include "record/SessionRecorder.h"

#include "KestraVersion.h"
#include "model/SharedState.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace record {

namespace {

std::int64_t steadyMs()
{
    // One timer shared by all callers and started by the first; only differences between its
    // readings mean anything.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

std::int64_t wallNowMs() { return QDateTime::currentMSecsSinceEpoch(); }

template <typename Block>
HeaderBlock headerBlock(const Block &block)
{
    HeaderBlock out;
    out.start = std::uint16_t(Block::start);
    // The cast keeps the low 16 bits, so an image value of -1 becomes 65535.
    for (std::int32_t value : block.DeviceImage)
        out.values.push_back(std::uint16_t(value));
    return out;
}

} // namespace

SessionRecorder::SessionRecorder(Clock clock, WallClock wall)
    : m_clock(clock ? std::move(clock) : Clock(&steadyMs))
    , m_wall(wall ? std::move(wall) : WallClock(&wallNowMs))
{
}

// The blocks the connect reads that stay as they are while sampling: the
// settings, the serial settings, the calibration values and the modules'
// identity. The measurements come with the traffic.
RecordingHeader SessionRecorder::headerFor(const SharedState &st, const LineSettings &line)
{
    RecordingHeader header;
    header.programVersion = QStringLiteral(KESTRA_VERSION);
    header.portName = line.portName;
    header.baudRate = line.baudRate;
    header.parity = line.parity;
    header.address = line.address;
    header.blocks = {headerBlock(st.Block3000), headerBlock(st.Block3100), headerBlock(st.Block3200),
                     headerBlock(st.Block4200), headerBlock(st.Block4300)};
    return header;
}

void SessionRecorder::begin()
{
    m_held.clear();
    m_holding = true;
    m_beganMs = m_clock();
    m_beganWallMs = m_wall();
}

void SessionRecorder::abandon()
{
    m_holding = false;
    m_held.clear();
}

bool SessionRecorder::start(const QString &path, RecordingHeader header, RecordingWriter::Limits limits)
{
    // After begin() both start times stay, so the held connect counts too: begun at 5000, with the
    // clock now at 5250, elapsedMs() gives 250.
    if (!m_holding) {
        m_beganMs = m_clock();
        m_beganWallMs = m_wall();
    }
    header.startedMs = m_beganWallMs;
    const bool started = m_writer.start(path, header, limits, m_beganMs);
    // Held chunks go out with the time they passed, not the time of this call.
    if (started)
        for (const Held &held : m_held)
            m_writer.append(held.direction, held.bytes, held.atMs);
    // Ends the holding on failure too: the held traffic is dropped, and another start() counts
    // from its own time.
    abandon();
    return started;
}

void SessionRecorder::stop() { m_writer.stop(); }

std::int64_t SessionRecorder::elapsedMs() const { return m_writer.recording() ? m_clock() - m_beganMs : 0; }

void SessionRecorder::sent(const QByteArray &block) { take(Direction::Sent, block); }
void SessionRecorder::received(const QByteArray &chunk) { take(Direction::Received, chunk); }

void SessionRecorder::take(Direction direction, const QByteArray &bytes)
{
    if (m_holding) {
        m_held.push_back({direction, bytes, m_clock()});
        return;
    }
    m_writer.append(direction, bytes, m_clock());
    if (direction == Direction::Received)
        m_lastReceivedMs = m_writer.lastOffsetMs();
}

} // namespace record
