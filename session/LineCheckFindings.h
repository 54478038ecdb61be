#pragma once

#include "link/LineAdvice.h"
#include "setting/ProgramSettings.h"

#include <QString>

#include <optional>

class CurtainSession;
class LineCheck;

// What a finished line check found and recommends, with what the advice
// needs to know of the line it ran on; both front ends show it.
struct LineCheckFindings {
    modbus::LineReport report;
    modbus::LineRecommendation recommended;
    modbus::AdviceContext context;
    QString port;
    int baudRate = 0;
};

LineCheckFindings findingsOf(const LineCheck &check, CurtainSession &session);

// Keeps the recommendation for the adapter in use (KESTRA.ini) and uses it
// at once: find, watch and the window use it whenever the adapter is used
// again. None when it could not be saved (a box has said why).
std::optional<ProgramSettings::AdapterTuning> keepRecommendation(CurtainSession &session,
                                                                 const modbus::LineRecommendation &recommended);
