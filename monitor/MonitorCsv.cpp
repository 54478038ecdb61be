/*
 * Renders the records named by a list of sequence numbers, reading each from the store; numbers
 * whose record is gone are skipped.
 */
#include "monitor/MonitorCsv.h"

#include "monitor/Csv.h"
#include "monitor/FrameDecoder.h"

namespace monitor {

QString MonitorCsv::text(const FrameStore &store, const std::vector<std::uint64_t> &seqs)
{
    QString text = csv::line(FrameDecoder::header());
    for (std::uint64_t seq : seqs)
        if (const FrameRecord *r = store.find(seq))
            text += csv::line(FrameDecoder::row(*r, true));
    return text;
}

// Cells are joined as they stand, without the quoting of csv::line, and the time comes without its
// date.
QString MonitorCsv::clipboardText(const FrameStore &store, const std::vector<std::uint64_t> &seqs)
{
    QString text;
    for (std::uint64_t seq : seqs)
        if (const FrameRecord *r = store.find(seq))
            text += FrameDecoder::row(*r).join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

} // namespace monitor
