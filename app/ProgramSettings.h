#pragma once

#include "app/LogRetention.h"

#include <QString>

// Setting/KESTRA.ini: the program's own settings, kept apart from the
// curtain's connection (ComSet.ini) so that a distributor can set them once.
//
//   [Log]
//   KeepDays=30        ; log files older than this many days are removed
//   MaxFolderMB=500    ; the log files together stay below this size
//
// A missing file, key or a value that is not a positive number keeps the
// default.
class ProgramSettings {
public:
    static constexpr const char *kFileName = "KESTRA.ini";

    static ProgramSettings load(const QString &settingDir);

    const LogLimits &logLimits() const { return m_logLimits; }

private:
    LogLimits m_logLimits;
};
