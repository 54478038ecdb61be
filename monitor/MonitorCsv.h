#pragma once

#include "monitor/FrameStore.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace monitor {

// The bus monitor's rows as CSV: the header of the columns, then one line a
// frame with its date and time, every text as the list shows it.
class MonitorCsv {
public:
    // The records of `seqs` still in the store, in that order.
    static QString text(const FrameStore &store, const std::vector<std::uint64_t> &seqs);
    // Tab-separated lines, for the clipboard (no header).
    static QString clipboardText(const FrameStore &store, const std::vector<std::uint64_t> &seqs);
};

} // namespace monitor
