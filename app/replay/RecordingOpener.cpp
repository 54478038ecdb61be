/*
 * Runs one read at a time on a worker thread: open() starts it, the progress callback stores the
 * percentage and asks the cancel flag, and finished() joins the thread before it announces the
 * result. An open() during a read is ignored.
 */
#include "app/replay/RecordingOpener.h"

#include <QThread>

RecordingOpener::RecordingOpener(QObject *parent)
    : QObject(parent)
{
}

RecordingOpener::~RecordingOpener()
{
    if (m_thread) {
        m_cancelled = true;
        m_thread->wait();
    }
}

void RecordingOpener::open(const QString &path)
{
    if (m_thread)
        return;
    m_path = path;
    m_percent = 0;
    m_cancelled = false;
    // The thread writes only m_result and the progress; the window reads
    // m_result once the thread has finished.
    m_thread.reset(QThread::create([this, path] {
        m_result = record::RecordingReader::read(path, [this](std::int64_t done, std::int64_t total) {
            m_percent = total > 0 ? int(done * 100 / total) : 0;
            return !m_cancelled;
        });
    }));
    connect(m_thread.get(), &QThread::finished, this, &RecordingOpener::finished, Qt::QueuedConnection);
    m_thread->start();
}

void RecordingOpener::cancel() { m_cancelled = true; }

void RecordingOpener::finished()
{
    if (!m_thread)
        return;
    // finished is emitted from the thread while it is still ending, so it is joined before the
    // QThread is destroyed.
    m_thread->wait();
    m_thread.reset();
    m_percent = 100;
    emit opened();
}
