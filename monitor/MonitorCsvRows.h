#pragma once

#include "files/CsvWriter.h"
#include "monitor/FrameRecord.h"

#include <QByteArray>
#include <QHash>

#include <array>
#include <cstdint>

namespace monitor {

// The bus monitor's CSV lines made straight into one buffer: the same bytes
// as its rows' texts (FrameDecoder::row with the date) joined as CSV, made
// without a string a field. A save writes many frames of few kinds, so the
// texts of the kinds (a direction, a CRC verdict, what a frame is) are made
// once a writer; the texts follow the language in use when it was made.
class MonitorCsvRows {
public:
    MonitorCsvRows();

    void header();
    void row(const FrameRecord &record);

    const QByteArray &bytes() const { return m_csv.bytes(); }
    void clear() { m_csv.clear(); }

private:
    const QByteArray &whatOf(const FrameRecord &record);
    void roundTrip(std::int64_t us);
    void hex(const QByteArray &bytes);

    csv::Writer m_csv;
    std::array<QByteArray, 4> m_directions; // by Direction
    std::array<QByteArray, 4> m_crcs;       // by FrameDecoder::Crc
    QHash<std::uint64_t, QByteArray> m_whats;
    QByteArray m_what; // one that is not kept
};

} // namespace monitor
