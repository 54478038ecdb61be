/*
 * Builds each set by uniting the reads of page operations listed in engine::Operations, so a
 * change to that table changes these sets too. A section name is looked up in
 * PageFields::sections(), and the page number found there indexes kPageReads, so the two must keep
 * the same page order.
 */
#include "cli/BlocksShown.h"

#include "engine/Operations.h"
#include "report/PageFields.h"

#include <optional>

namespace {

// The page read operation of each page, in page order; the measurement page
// has none (its values come with live sampling).
constexpr std::optional<engine::Op> kPageReads[] = {
    std::nullopt,         engine::Op::SystemRead,  engine::Op::AnalogRead, engine::Op::DiscreteRead,
    engine::Op::CommRead, engine::Op::VersionRead, engine::Op::DiagRead,
};

constexpr BlockSet kMeasurementBlocks{BlockId::Block3000, BlockId::Block4000, BlockId::Block4100};

void addAll(BlockSet *to, BlockSet from)
{
    for (int block = 0; block < kBlockCount; ++block)
        if (from.contains(BlockId(block)))
            to->add(BlockId(block));
}

BlockSet ofPage(int page)
{
    // A page outside the table gives an empty set, so its section adds nothing.
    if (page < 0 || page >= int(std::size(kPageReads)))
        return {};
    const std::optional<engine::Op> read = kPageReads[page];
    return read ? engine::Operations::row(*read).reads : kMeasurementBlocks;
}

} // namespace

BlockSet BlocksShown::ofRead(const QString &section)
{
    // Stays empty for a name that matches no section; no error is raised.
    BlockSet blocks;
    for (const PageSection &shown : PageFields::sections())
        if (section == QLatin1String("all") || section == shown.name)
            addAll(&blocks, ofPage(shown.page));
    return blocks;
}

BlockSet BlocksShown::ofParameters() { return {BlockId::Block3000, BlockId::Block4000}; }

BlockSet BlocksShown::ofReport()
{
    BlockSet blocks = ofParameters();
    // Each name must match its section's spelling exactly, or its blocks are silently left out.
    for (const char *section : {"version", "system", "analog", "discrete", "comm", "diagnostics"})
        addAll(&blocks, ofRead(QLatin1String(section)));
    return blocks;
}
