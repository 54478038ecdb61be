/*
 * Reads the settings file into a value object and writes single choices back. load() starts from
 * the defaults and replaces only what the file states usably. Each save function opens the file
 * afresh, changes one key and returns the outcome of the write, so a loaded object does not see
 * the change.
 */
#include "app/ProgramSettings.h"

#include "app/PrivateProfile.h"

namespace {

const QString kLogSection = QStringLiteral("Log");
const QString kLiveSection = QStringLiteral("Live");
const QString kRefreshKey = QStringLiteral("Refresh");
const QString kUiSection = QStringLiteral("UI");
const QString kLanguageKey = QStringLiteral("Language");

QString filePath(const QString &settingDir) { return settingDir + QLatin1Char('/') + QLatin1String(ProgramSettings::kFileName); }

// A positive number, or the default.
qint64 positive(const PrivateProfile &file, const QString &key, qint64 defaultValue)
{
    // Zero stands for a missing key, so it falls back to the default just as a negative value
    // does.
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
    // The default goes to whole megabytes and back, so any fraction of a megabyte is dropped. The
    // 64-bit type keeps the multiplication below from overflowing.
    const qint64 megabytes = positive(file, QStringLiteral("MaxFolderMB"), log.maxFolderBytes / (1024 * 1024));
    log.maxFolderBytes = megabytes * 1024 * 1024;
    settings.m_fastLiveRefresh =
        file.readString(kLiveSection, kRefreshKey).trimmed().compare(QLatin1String("fast"), Qt::CaseInsensitive) == 0;
    tk::Language language;
    // The member stays empty unless the code parses.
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
