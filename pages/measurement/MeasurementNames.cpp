#include "pages/measurement/MeasurementNames.h"

namespace {

const char *const kMeasurementNames[MeasurementNames::kCount] = {
    "禁止", "FBB", "LBB",  "TBB",  "TRN",   "CBB",   "FBM",   "LBM",   "TBM",   "CBM",   "MBB",
    "OD",   "ID",  "CFBB", "CLBB", "O1FBB", "O1LBB", "O2FBB", "O2LBB", "O3FBB", "O3LBB",
};

const char *const kScanModeNames[ScanModeNames::kCount] = {
    "禁止",          "直扫",          "单边扫",         "双边扫，步进1",  "双边扫，步进2",
    "双边扫，步进4", "双边扫，步进8", "双边扫，步进16", "双边扫，步进32", "校准",
};

// N is deduced from the table, so -1 or 21 gives nothing for the measurement names.
template <int N>
std::optional<QString> lookUp(const char *const (&table)[N], int code)
{
    if (code < 0 || code >= N)
        return std::nullopt;
    return QString::fromUtf8(table[code]);
}

} // namespace

std::optional<QString> MeasurementNames::name(int code) { return lookUp(kMeasurementNames, code); }

std::optional<QString> ScanModeNames::name(int code) { return lookUp(kScanModeNames, code); }
