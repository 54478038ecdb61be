/*
 * Gathers flagged beams into runs counted from 1 and turns those runs into text.
 */
#include "report/BeamRanges.h"

namespace BeamRanges {

QList<Range> of(const std::vector<bool> &in)
{
    QList<Range> out;
    for (int beam = 0; beam < int(in.size()); ++beam) {
        if (!in[std::size_t(beam)])
            continue;
        // The stored last counts from 1, so it equals the index from 0 of the beam right after the
        // run: flags 1, 1, 0, 1 give 1–2 and 4.
        if (!out.isEmpty() && out.last().last == beam)
            out.last().last = beam + 1;
        else
            out.append({beam + 1, beam + 1});
    }
    return out;
}

QString text(const Range &range)
{
    return range.first == range.last ? QString::number(range.first)
                                     : QStringLiteral("%1–%2").arg(range.first).arg(range.last);
}

QString text(const QList<Range> &ranges)
{
    QStringList parts;
    for (const Range &range : ranges)
        parts << text(range);
    return parts.join(QStringLiteral(", "));
}

} // namespace BeamRanges
