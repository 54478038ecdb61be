/*
 * Test helpers that take records through the codec and back: the first two encode them and parse
 * the bytes, and the last scans a parsed recording between the offsets the parse stored in it.
 */
#pragma once

// Recordings made in memory as the writer lays them out, and the records of
// a recording read back one by one.

#include "record/RecordScanner.h"
#include "record/RecordingCodec.h"
#include "record/RecordingReader.h"

#include <QBuffer>
#include <QFile>

#include <optional>
#include <vector>

// Passing `std::nullopt` as `end` leaves the closing record out.
inline QByteArray recordingBytes(const record::RecordingHeader &header, const std::vector<record::Record> &records,
                                 std::optional<record::EndReason> end = record::EndReason::Stopped)
{
    QByteArray bytes = record::codec::encodeHeader(header);
    for (const record::Record &r : records)
        bytes += record::codec::encodeRecord(r);
    // The end record repeats the last record's time, so records at 0 and 40 ms end at 40; without
    // records it is 0. Its payload is one byte, the reason.
    if (end)
        bytes += record::codec::encodeRecord(
            {records.empty() ? 0 : records.back().offsetMs, record::Direction::End, QByteArray(1, char(*end))});
    return bytes;
}

inline record::ReadRecording readRecording(const record::RecordingHeader &header,
                                           const std::vector<record::Record> &records)
{
    return record::RecordingReader::parse(recordingBytes(header, records), QStringLiteral("memory.krec"));
}

// Every record sent or received, up to where the reading stopped.
inline std::vector<record::Record> recordsOf(const record::ReadRecording &recording)
{
    // QBuffer keeps a pointer to this array, so it must outlive `buffer`.
    QByteArray bytes = recording.bytes;
    QBuffer buffer(&bytes);
    QFile file(recording.path);
    // A recording that holds no bytes is read from its path instead.
    QIODevice &device = bytes.isEmpty() ? static_cast<QIODevice &>(file) : buffer;
    std::vector<record::Record> out;
    if (!device.open(QIODevice::ReadOnly))
        return out;
    record::RecordScanner scanner(device, recording.firstRecordAt, recording.goodBytes);
    record::RecordView view;
    // End records are skipped without stopping the scan; `view` is reused each round, so the
    // payload is copied out.
    while (scanner.next(view))
        if (view.direction != record::Direction::End)
            out.push_back({view.offsetMs, view.direction, view.copy()});
    return out;
}
