#pragma once

#include "model/BlockId.h"

#include <QString>

// The register blocks a one-shot command shows, so that its connect reads
// those and no others: a page's are the blocks its own read operation asks
// for, the measurement page's the three it shows live.
namespace BlocksShown {

// The blocks `read SECTION` shows; "all" is every section's.
BlockSet ofRead(const QString &section);
// The parameters and the beam count they were saved with: save and diff.
BlockSet ofParameters();
// The configuration report's sections and the mask.
BlockSet ofReport();

} // namespace BlocksShown
