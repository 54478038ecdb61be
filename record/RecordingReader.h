#pragma once

#include "record/Recording.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace record {

// A recording read back. Reading stops at the first damage: what came
// before it is kept and can be replayed, and the message says where the
// file broke off and how far it got.
struct ReadRecording {
    enum class Status {
        Complete,     // header, records and the end record
        Truncated,    // ends inside a record or without the end record
        Damaged,      // a record's check failed
        CannotOpen,   // not readable at all
        Foreign,      // not a recording of ours
        NewerVersion, // a later format than this program reads
        BadHeader,    // ours, but the header is cut or damaged
    };

    Status status = Status::CannotOpen;
    QString path;
    RecordingHeader header;
    std::vector<Record> records; // Sent and Received only; the end record is in `end`
    std::optional<EndReason> end;
    std::int64_t goodBytes = 0; // bytes read up to the damage
    QString message;            // empty when complete

    // The records can be replayed (perhaps only up to a damage).
    bool playable() const
    {
        return status == Status::Complete || status == Status::Truncated || status == Status::Damaged;
    }
    std::int64_t durationMs() const { return records.empty() ? 0 : records.back().offsetMs; }
};

class RecordingReader {
public:
    static ReadRecording read(const QString &path);
    static ReadRecording parse(const QByteArray &bytes, const QString &path);

private:
    static ReadRecording readFile(const QString &path);
};

} // namespace record
