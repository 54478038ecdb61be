#pragma once

#include "files/FileWriteResult.h"
#include "monitor/FrameStore.h"
#include "monitor/MonitorCsvRows.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace monitor {

// Writes the bus monitor's rows to a CSV file a slice at a time, so that the
// window that saves a full store stays responsive: each writeSome() formats
// and writes a few rows, and the file holds no more than one slice in
// memory. The file is written whole or not at all: until finish() commits
// it, an earlier file of that name stays as it was. Rows are looked up by
// their sequence number as they are written; one the store has dropped
// meanwhile is left out, as a saved view leaves it out.
class MonitorCsvWriter {
public:
    MonitorCsvWriter(const FrameStore &store, std::vector<std::uint64_t> seqs, const QString &path);
    ~MonitorCsvWriter();

    // Opens the file and writes the byte-order mark and the header.
    FileWriteResult open();
    // Writes up to `rows` more rows. False once every row is written or a
    // write failed (finish() then says why).
    bool writeSome(int rows);
    // Rows looked at so far, of all.
    std::size_t done() const { return m_next; }
    std::size_t total() const { return m_seqs.size(); }
    // Rows written to the file.
    int written() const { return m_written; }
    // Commits the file; the first failure if there was one.
    FileWriteResult finish();
    // Throws the half-written file away: the old one stays.
    void cancel();

private:
    bool put(const QByteArray &bytes);

    const FrameStore &m_store;
    std::vector<std::uint64_t> m_seqs;
    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    MonitorCsvRows m_rows;
    std::size_t m_next = 0;
    int m_written = 0;
    bool m_failed = false;
    int m_failureErrno = 0;
};

} // namespace monitor
