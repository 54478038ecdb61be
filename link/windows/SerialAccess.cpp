#include "link/SerialAdvice.h"

SerialAdvice::System SerialAdvice::thisSystem() { return System::Windows; }

// Every user may open a COM port; a refusal means another program has it.
SerialAdvice::NodeRights SerialAdvice::nodeRights(const QString &) { return {}; }
