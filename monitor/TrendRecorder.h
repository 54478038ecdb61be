#pragma once

#include "files/CsvWriter.h"
#include "files/FileWriteResult.h"
#include "monitor/TrendBuffer.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct MeasurementFields;

namespace monitor {

// The measurement trend's data: every reply the measurement page shows
// during sampling becomes a point of the (bounded) display buffer and, while
// recording, a line of the CSV file, with the values' texts exactly as the
// page shows them. Nothing here draws.
//
// The CSV file: the UTF-8 byte-order mark, a header "时间" and each value's
// name with its unit, then one line a reply: "yyyy-MM-dd HH:mm:ss.zzz" and
// the values. The lines gather in memory and go to the file together at
// each flush() (about once a second), or sooner once they fill 64 KiB, whole
// or not at all: when the disk fills up the file ends on the last whole
// line, no further line is written, and that flush() ends the recording and
// returns the failure.
class TrendRecorder {
public:
    explicit TrendRecorder(int capacity = TrendBuffer::kDefaultCapacity);
    ~TrendRecorder();

    // One reply, as the page shows it after its refresh.
    void addSample(std::int64_t wallMs, const MeasurementFields &fields);

    // Starts a new file at `path` (replacing one that is there) with the
    // header for the names the page shows now.
    FileWriteResult startRecording(const QString &path, const MeasurementFields &fields);
    // Flushes and closes the file; the result says whether every line made it.
    FileWriteResult stopRecording();
    // Puts buffered lines on disk; a failure stops the recording.
    FileWriteResult flush();

    bool recording() const { return m_file != nullptr; }
    const QString &recordPath() const { return m_path; }
    // The lines and bytes in the file (those gathered since the last
    // flush() not yet among them).
    std::int64_t recordedLines() const { return m_lines; }
    std::int64_t recordedBytes() const { return m_bytes; }

    TrendBuffer &buffer() { return m_buffer; }
    const TrendBuffer &buffer() const { return m_buffer; }

    static QString csvHeader(const MeasurementFields &fields);
    static QString csvLine(std::int64_t wallMs, const TrendChannels::Texts &texts);
    // The same line, to the end of `csv`.
    static void appendCsvLine(csv::Writer &csv, std::int64_t wallMs, const TrendChannels::Texts &texts);

private:
    bool write(const QByteArray &bytes);
    bool writeLines();

    TrendBuffer m_buffer;
    std::unique_ptr<QFile> m_file;
    csv::Writer m_csv;                 // the lines not yet written
    std::vector<qsizetype> m_lineEnds; // where each of them ends in m_csv
    QString m_path;
    std::int64_t m_lines = 0;
    std::int64_t m_bytes = 0;
    FileWriteResult m_failure = FileWriteResult::success(QString()); // the first since the recording began
};

} // namespace monitor
