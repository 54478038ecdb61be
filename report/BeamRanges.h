#pragma once

#include <QList>
#include <QString>

#include <vector>

// Beams as the user counts them, from 1, gathered into runs: the masked
// beams of a report, the beams a comparison finds changed.
namespace BeamRanges {

struct Range {
    int first; // from 1
    int last;
};

// The runs of consecutive beams for which `in` holds (beams 0 .. in.size()-1).
QList<Range> of(const std::vector<bool> &in);

// "1–12, 37, 100–110"; an empty text for no range.
QString text(const QList<Range> &ranges);
QString text(const Range &range);

} // namespace BeamRanges
