#pragma once

#include <QString>

#include <cstdint>

namespace record::texts {

// What the user is told about recordings, in the program's own language
// (Chinese; the window and kestra-cli show them through tr()).
QString cannotCreate(const QString &path, const QString &reason);
QString writeFailed(const QString &path, const QString &reason);
QString sizeLimitReached(const QString &path, std::int64_t maxBytes);
QString timeLimitReached(const QString &path, std::int64_t maxDurationMs);

QString cannotOpen(const QString &path, const QString &reason);
QString foreignFile(const QString &path);
QString newerFormat(const QString &path, int version);
QString damagedHeader(const QString &path);
QString truncated(const QString &path, std::int64_t atByte, int records, std::int64_t reachedMs);
QString noMeasurements(const QString &path);
QString nothingReplayed(const QString &path);
QString changedWhileReplayed(const QString &path);
QString damaged(const QString &path, std::int64_t atByte, int records, std::int64_t reachedMs);

// "1.5 MB", "820 KB"
QString sizeText(std::int64_t bytes);
// "01:02:03"
QString durationText(std::int64_t ms);

} // namespace record::texts
