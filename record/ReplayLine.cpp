/*
 * Stands in for a serial port: write() hands each request to the ReplayPlayer, and timers bring
 * the chunks of the answer through deliver() to onChunk. Each timer carries the generation of its
 * request; close() and purge() raise that number, so replies still waiting are dropped when their
 * timers fire.
 */
#include "record/ReplayLine.h"

#include <QTimer>

namespace record {

bool ReplayLine::handles(const QString &portName) { return portName.startsWith(QLatin1String(kPortPrefix)); }

QString ReplayLine::portNameFor(const QString &path) { return QLatin1String(kPortPrefix) + path; }

ReplayLine::ReplayLine(std::unique_ptr<ReplayPlayer> player)
    : m_player(std::move(player))
{
}

ReplayLine::~ReplayLine() = default;

QString ReplayLine::portName() const { return portNameFor(m_player->recording().path); }

serial::SerialBackend::OpenResult ReplayLine::open(const QString &, int, char)
{
    // Raises the generation, so a reply timed before a reopening cannot arrive after it.
    close();
    m_open = true;
    m_errorText.clear();
    return OpenResult::Ok;
}

void ReplayLine::close()
{
    m_open = false;
    ++m_generation;
}

void ReplayLine::purge() { ++m_generation; }

bool ReplayLine::write(const QByteArray &block)
{
    if (!m_open)
        return false;
    const std::optional<ReplayPlayer::Answer> answer = m_player->answer(block);
    if (!answer) {
        // The player gives nothing both for a write and for a read it cannot cover; only the write
        // is an error.
        ReadKey key;
        if (!readKeyOf(block, &key)) {
            ++m_refusedWrites;
            m_errorText = QStringLiteral("回放中不向光栅写入");
            return false;
        }
        return true; // a read the recording cannot answer: silence
    }
    const int generation = m_generation;
    for (const ReplayPlayer::Answer::Chunk &chunk : answer->chunks)
        QTimer::singleShot(chunk.delayMs, Qt::PreciseTimer, this,
                           [this, bytes = chunk.bytes, generation] { deliver(bytes, generation); });
    return true;
}

void ReplayLine::deliver(const QByteArray &reply, int generation)
{
    if (generation == m_generation && m_open && onChunk)
        onChunk(reply);
}

} // namespace record
