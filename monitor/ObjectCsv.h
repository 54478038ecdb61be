#pragma once

#include "monitor/ObjectFinder.h"

#include <QString>

#include <vector>

namespace monitor {

// The objects as CSV (monitor/Csv): a header line, then one line an
// object with its times, beams, extents, whether the samples cut it off,
// and the twenty values of its widest sample under their names (FBB ...).
namespace ObjectCsv {
QString header();
// Object `number` (from 1) as one line.
QString line(int number, const FoundObject &object);
// The header and every object: the whole file in one buffer.
QString text(const std::vector<FoundObject> &objects);
} // namespace ObjectCsv

} // namespace monitor
