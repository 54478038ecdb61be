#pragma once

#include "record/Recording.h"
#include "record/RecordingIndex.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QIODevice;

namespace record {

// A recording opened for replay: its header, how far it can be read, and
// where its exchanges lie in the file. The records stay in the file; a
// replay reads the part it plays (ReplayTimeline). Reading stops at the
// first damage: what came before it can be replayed, and the message says
// where the file broke off and how far it got.
struct ReadRecording {
    enum class Status {
        Complete,     // header, records and the end record
        Truncated,    // ends inside a record or without the end record
        Damaged,      // a record's check failed, or the file could not be read on
        CannotOpen,   // not readable at all
        Foreign,      // not a recording of ours
        NewerVersion, // a later format than this program reads
        BadHeader,    // ours, but the header is cut or damaged
        Cancelled,    // the reading was stopped before its end
    };

    Status status = Status::CannotOpen;
    QString path;
    RecordingHeader header;
    std::optional<EndReason> end;
    std::int64_t goodBytes = 0;     // bytes read up to the damage
    std::int64_t firstRecordAt = 0; // the offset after the header
    int recordCount = 0;            // records sent and received (the end record aside)
    RecordingIndex index;
    QString message; // empty when complete
    // The bytes of a recording read from memory; empty for a file, which
    // is read again where it is played.
    QByteArray bytes;

    // The records can be replayed (perhaps only up to a damage).
    bool playable() const
    {
        return status == Status::Complete || status == Status::Truncated || status == Status::Damaged;
    }
    std::int64_t durationMs() const { return index.durationMs; }
};

class RecordingReader {
public:
    // Told every few megabytes how far the reading has come, of how many
    // bytes; false stops it there (Status::Cancelled).
    using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;

    // Reads the file front to back once, checking every record, and keeps
    // its index: what it holds in memory does not grow with the records.
    static ReadRecording read(const QString &path, const Progress &progress = {});
    // The same of bytes in memory; `segmentBytes` as RecordingIndexer has it.
    static ReadRecording parse(const QByteArray &bytes, const QString &path,
                               std::int64_t segmentBytes = RecordingIndex::kSegmentBytes);

private:
    static ReadRecording readFrom(QIODevice &device, const QString &path, const Progress &progress,
                                  std::int64_t segmentBytes);
    static void readRecords(QIODevice &device, ReadRecording &out, const Progress &progress, std::int64_t segmentBytes);
};

} // namespace record
