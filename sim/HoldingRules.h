#pragma once

namespace sim {

class RegisterFile;

// The value checks a careful curtain makes before it stores a write to its
// configuration (Block3000) or serial settings (Block3100). A check applies
// when the write touches one of the registers it looks at; it judges the
// registers as they would stand after the write. A write that fails a check
// is refused as a whole and changes nothing.
class HoldingRules {
public:
    static bool accepts(const RegisterFile &afterWrite, int start, int count, int beamCount);
};

} // namespace sim
