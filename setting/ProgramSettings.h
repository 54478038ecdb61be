#pragma once

#include "files/FileWriteResult.h"
#include "setting/LogRetention.h"
#include "toolkit/Translation.h"

#include <QRect>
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
//   [Adapter usb-serial:A10K3XYZ]  ; one section an adapter (its USB serial number,
//   Pace=fast                      ; else its by-id name or port): what the line
//   ProbeWindowMs=9                ; check (doctor --apply) found for it
//   [Windows]
//   Main=x,y,w,h       ; where the main window was last, and its size
//   BusMonitor=x,y,w,h ; where the windows of the 视图 menu were last
//   Trend=x,y,w,h
//
// A missing file, key or a value that is not a positive number keeps the
// default; without a language the system's decides. Only the live refresh
// and the language (when the user changes them) and the windows' places
// (when a window closes) are written back.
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

    // What the line check found for an adapter: the pace and how long a
    // probe of the search waits for an answer after its request.
    struct AdapterTuning {
        bool fastPace = false;
        int probeWindowMs = 0; // 1 .. kLongestProbeWindowMs
    };
    static constexpr int kLongestProbeWindowMs = 1000;
    // The tuning kept for the adapter named `adapterKey`; nothing when none
    // was kept or it is damaged (a pace that is neither fast nor standard, a
    // window out of range).
    static std::optional<AdapterTuning> adapterTuning(const QString &settingDir, const QString &adapterKey);
    // Writes the adapter's tuning, every other line of the file kept.
    static FileWriteResult saveAdapterTuning(const QString &settingDir, const QString &adapterKey,
                                             const AdapterTuning &tuning);

    // The place and size a window had when it was last closed; nothing when
    // unknown or not four numbers with a positive size.
    static std::optional<QRect> windowGeometry(const QString &settingDir, const QString &window);
    static FileWriteResult saveWindowGeometry(const QString &settingDir, const QString &window, const QRect &rect);

private:
    LogLimits m_logLimits;
    bool m_fastLiveRefresh = false;
    std::optional<tk::Language> m_language;
};
