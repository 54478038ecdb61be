#pragma once

#include "app/FileWriteResult.h"
#include "app/LogRetention.h"

#include <QString>

// Setting/KESTRA.ini: the program's own settings, kept apart from the
// curtain's connection (ComSet.ini) so that a distributor can set them once.
//
//   [Log]
//   KeepDays=30        ; log files older than this many days are removed
//   MaxFolderMB=500    ; the log files together stay below this size
//   [Live]
//   Refresh=standard   ; or fast: how sampling polls (设置 → 快速刷新)
//
// A missing file, key or a value that is not a positive number keeps the
// default. Only the live refresh is written back, when the user changes it.
class ProgramSettings {
public:
    static constexpr const char *kFileName = "KESTRA.ini";

    static ProgramSettings load(const QString &settingDir);

    const LogLimits &logLimits() const { return m_logLimits; }
    bool fastLiveRefresh() const { return m_fastLiveRefresh; }

    // Writes the live refresh choice, every other line of the file kept.
    static FileWriteResult saveLiveRefresh(const QString &settingDir, bool fast);

private:
    LogLimits m_logLimits;
    bool m_fastLiveRefresh = false;
};
