/*
 * Runs a save as open(), then writeSome() until it returns false, then finish() or cancel(). The
 * rows buffer is reused: each step formats into it, hands it to put() and empties it. The first
 * failed write is remembered with its errno; from then on put() writes nothing and finish()
 * reports that error.
 */
#include "monitor/MonitorCsvWriter.h"

#include "files/FileOpener.h"
#include "monitor/Csv.h"

#include <cerrno>

namespace monitor {

// The store is held by reference and must outlive the writer.
MonitorCsvWriter::MonitorCsvWriter(const FrameStore &store, std::vector<std::uint64_t> seqs, const QString &path)
    : m_store(store)
    , m_seqs(std::move(seqs))
    , m_path(path)
{
}

// After finish() there is no file left, so this cancels only a save that was broken off.
MonitorCsvWriter::~MonitorCsvWriter() { cancel(); }

FileWriteResult MonitorCsvWriter::open()
{
    m_file = FileOpener::current().saveFile(m_path);
    // Successful calls need not reset errno, so an old value could be taken for the cause.
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly)) {
        const FileWriteResult failure = FileWriteResult::failure(m_path, *m_file, errno);
        m_file.reset();
        return failure;
    }
    m_rows.header();
    put(csv::kUtf8Bom + m_rows.bytes());
    m_rows.clear();
    return m_failed ? FileWriteResult::failure(m_path, *m_file, m_failureErrno) : FileWriteResult::success(m_path);
}

// A buffered write can succeed while the disk is already full; the flush in
// finish() shows it.
bool MonitorCsvWriter::put(const QByteArray &bytes)
{
    if (m_failed || !m_file)
        return false;
    errno = 0;
    if (m_file->write(bytes) != bytes.size()) {
        m_failed = true;
        m_failureErrno = errno;
    }
    return !m_failed;
}

bool MonitorCsvWriter::writeSome(int rows)
{
    int taken = 0;
    // Dropped records count towards the slice too: of 100 rows with 30 gone, 70 are written and
    // done() moves by 100.
    for (; m_next < m_seqs.size() && taken < rows; ++m_next) {
        if (const FrameRecord *record = m_store.find(m_seqs[m_next])) {
            m_rows.row(*record);
            ++m_written;
        }
        ++taken;
    }
    const bool ok = put(m_rows.bytes());
    m_rows.clear();
    return ok && m_next < m_seqs.size();
}

FileWriteResult MonitorCsvWriter::finish()
{
    if (!m_file)
        return FileWriteResult::failure(m_path, FileWriteResult::Cause::Other, QStringLiteral("not open"));
    errno = 0;
    if (m_failed || !m_file->flush()) {
        // Made before cancel(), which destroys the file the failure is read from.
        const FileWriteResult failure = FileWriteResult::failure(m_path, *m_file, m_failed ? m_failureErrno : errno);
        cancel();
        return failure;
    }
    errno = 0;
    const bool committed = m_file->commit();
    const FileWriteResult result =
        committed ? FileWriteResult::success(m_path) : FileWriteResult::failure(m_path, *m_file, errno);
    m_file.reset();
    return result;
}

void MonitorCsvWriter::cancel()
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

} // namespace monitor
