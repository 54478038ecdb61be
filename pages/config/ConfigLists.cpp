/*
 * Fills the pages' list controls and names measurement codes from one table, so that list
 * positions and codes agree.
 */
#include "pages/config/ConfigLists.h"

#include "pages/config/RegisterBits.h"
#include "toolkit/Control.h"

namespace {

// The position is the code: the system page stores the selected item's index in the register, so
// reordering the names would change what gets written.
const char *const kMeasurementNames[ConfigLists::kSelectableMeasurements] = {
    "禁止", "FBB", "LBB", "TBB", "TRN", "CBB", "FBM", "LBM", "TBM", "CBM", "MBB", "OD", "ID", "CFBB", "CLBB",
};

} // namespace

std::optional<QString> ConfigLists::measurementName(int code)
{
    if (code < 0 || code >= kSelectableMeasurements)
        return std::nullopt;
    return QString::fromUtf8(kMeasurementNames[code]);
}

void ConfigLists::fill(tk::Control &list, std::initializer_list<const char *> items)
{
    list.resetContent();
    for (const char *item : items)
        list.addString(QString::fromUtf8(item));
}

void ConfigLists::fillMeasurements(tk::Control &list)
{
    list.resetContent();
    for (const char *name : kMeasurementNames)
        list.addString(QString::fromUtf8(name));
}

void ConfigLists::fillBinding(tk::Control &list, std::int32_t displayedMeasurements)
{
    list.resetContent();
    // For 0x0B01 the low byte 1 gives "公示测量1-FBB" as item 0, and the high byte 11 gives "公示测量2-OD"
    // as item 1.
    if (auto first = measurementName(lowByte(displayedMeasurements)))
        list.addString(QStringLiteral("公示测量1-%1").arg(*first));
    if (auto second = measurementName(highByte(displayedMeasurements)); second && !list.items().isEmpty())
        list.insertString(1, QStringLiteral("公示测量2-%1").arg(*second));
}
