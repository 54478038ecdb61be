/*
 * Reads and writes the program's INI file through PrivateProfile, with no state shared between
 * calls. load() gathers the log limits, refresh choice and language into one object, while window
 * places and adapter tuning are fetched by calls of their own. Each save function reads the file
 * afresh, changes its keys in memory and saves the whole, so edits made to other keys since load()
 * survive. An object loaded earlier keeps its old values.
 */
#include "setting/ProgramSettings.h"

#include "setting/PrivateProfile.h"

namespace {

const QString kLogSection = QStringLiteral("Log");
const QString kLiveSection = QStringLiteral("Live");
const QString kRefreshKey = QStringLiteral("Refresh");
const QString kUiSection = QStringLiteral("UI");
const QString kLanguageKey = QStringLiteral("Language");
const QString kWindowsSection = QStringLiteral("Windows");
const QString kPaceKey = QStringLiteral("Pace");
const QString kProbeWindowKey = QStringLiteral("ProbeWindowMs");

QString adapterSection(const QString &adapterKey) { return QStringLiteral("Adapter ") + adapterKey; }

QString filePath(const QString &settingDir)
{
    return settingDir + QLatin1Char('/') + QLatin1String(ProgramSettings::kFileName);
}

// A positive number, or the default.
qint64 positive(const PrivateProfile &file, const QString &key, qint64 defaultValue)
{
    // A missing key, text without a leading number and a written 0 or less all end in the default.
    const int value = file.readInt(kLogSection, key, 0);
    return value > 0 ? value : defaultValue;
}

} // namespace

ProgramSettings ProgramSettings::load(const QString &settingDir)
{
    ProgramSettings settings;
    const PrivateProfile file(filePath(settingDir));
    LogLimits &log = settings.m_logLimits;
    log.keepDays = int(positive(file, QStringLiteral("KeepDays"), log.keepDays));
    const qint64 megabytes = positive(file, QStringLiteral("MaxFolderMB"), log.maxFolderBytes / (1024 * 1024));
    // Multiplied as qint64: the largest int still fits, where an int product would overflow from
    // 2048 megabytes on.
    log.maxFolderBytes = megabytes * 1024 * 1024;
    // Any other text, or none, means the standard refresh.
    settings.m_fastLiveRefresh =
        file.readString(kLiveSection, kRefreshKey).trimmed().compare(QLatin1String("fast"), Qt::CaseInsensitive) == 0;
    tk::Language language;
    if (tk::parseLanguageCode(file.readString(kUiSection, kLanguageKey), &language))
        settings.m_language = language;
    return settings;
}

FileWriteResult ProgramSettings::saveLiveRefresh(const QString &settingDir, bool fast)
{
    PrivateProfile file(filePath(settingDir));
    file.writeString(kLiveSection, kRefreshKey, fast ? QStringLiteral("fast") : QStringLiteral("standard"));
    return file.save();
}

FileWriteResult ProgramSettings::saveLanguage(const QString &settingDir, tk::Language language)
{
    PrivateProfile file(filePath(settingDir));
    file.writeString(kUiSection, kLanguageKey, tk::languageCode(language));
    return file.save();
}

std::optional<QRect> ProgramSettings::windowGeometry(const QString &settingDir, const QString &window)
{
    const PrivateProfile file(filePath(settingDir));
    // A missing key reads as an empty string, which splits into one part and so fails the count.
    const QStringList parts = file.readString(kWindowsSection, window).split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Only the size is checked: x and y may be negative, as on a monitor left of the main one.
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

FileWriteResult ProgramSettings::saveWindowGeometry(const QString &settingDir, const QString &window, const QRect &rect)
{
    PrivateProfile file(filePath(settingDir));
    file.writeString(kWindowsSection, window,
                     QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
    return file.save();
}

std::optional<ProgramSettings::AdapterTuning> ProgramSettings::adapterTuning(const QString &settingDir,
                                                                             const QString &adapterKey)
{
    const PrivateProfile file(filePath(settingDir));
    const QString section = adapterSection(adapterKey);
    const QString pace = file.readString(section, kPaceKey).trimmed().toLower();
    const int window = file.readInt(section, kProbeWindowKey, 0);
    // The two keys count together: Pace=fast without ProbeWindowMs leaves the window at 0 and
    // gives nothing, while "9 ms" reads as 9.
    if ((pace != QLatin1String("fast") && pace != QLatin1String("standard")) || window < 1 ||
        window > kLongestProbeWindowMs)
        return std::nullopt;
    return AdapterTuning{.fastPace = pace == QLatin1String("fast"), .probeWindowMs = window};
}

FileWriteResult ProgramSettings::saveAdapterTuning(const QString &settingDir, const QString &adapterKey,
                                                   const AdapterTuning &tuning)
{
    PrivateProfile file(filePath(settingDir));
    const QString section = adapterSection(adapterKey);
    // Both keys change in memory before the one save, so the file never gets a new pace with an
    // old window. A window outside 1 to kLongestProbeWindowMs is written as given, but
    // adapterTuning() then returns nothing.
    file.writeString(section, kPaceKey, tuning.fastPace ? QStringLiteral("fast") : QStringLiteral("standard"));
    file.writeString(section, kProbeWindowKey, QString::number(tuning.probeWindowMs));
    return file.save();
}
