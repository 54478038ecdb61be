#pragma once

#include "app/FileWriteResult.h"
#include "app/LogRetention.h"
#include "toolkit/Translation.h"

#include <QString>

#include <optional>

// Setting/KESTRA.ini: the program's own settings, kept apart from the
// curtain's connection (ComSet.ini) so that a distributor can set them once.
//
//   [Log]
//   KeepDays=30        ; log files older than this many days are removed
//   MaxFolderMB=500    ; the log files together stay below this size
//   [Live]
//   Refresh=standard   ; or fast: how sampling polls (设置 → 快速刷新)
//   [UI]
//   Language=zh        ; or en: the language shown (语言 / Language)
//
// A missing file, key or a value that is not a positive number keeps the
// default; without a language the system's decides. Only the live refresh
// and the language are written back, when the user changes them.
class ProgramSettings {
public:
    static constexpr const char *kFileName = "KESTRA.ini";

    static ProgramSettings load(const QString &settingDir);

    const LogLimits &logLimits() const { return m_logLimits; }
    bool fastLiveRefresh() const { return m_fastLiveRefresh; }
    // The language chosen before, or none (the first start, or a value
    // that is neither zh nor en).
    std::optional<tk::Language> language() const { return m_language; }

    // Writes the live refresh choice, every other line of the file kept.
    static FileWriteResult saveLiveRefresh(const QString &settingDir, bool fast);
    // Writes the language, every other line of the file kept.
    static FileWriteResult saveLanguage(const QString &settingDir, tk::Language language);

private:
    LogLimits m_logLimits;
    bool m_fastLiveRefresh = false;
    std::optional<tk::Language> m_language;
};
