/*
 * Composes the log lines and returns them; writing them to the log is left to the caller.
 */
#include "report/RecordLines.h"

#include "report/ComparisonFormat.h"
#include "report/ParameterComparison.h"

#include <QDir>

QString RecordLines::reportWritten(const QString &path)
{
    return QStringLiteral("报告已生成：%1").arg(QDir::toNativeSeparators(path));
}

QString RecordLines::compared(const QString &path, const ParameterComparison &comparison)
{
    // Both texts go in through one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("比较参数：%1，%2")
        .arg(QDir::toNativeSeparators(path), comparison.beamCountsMatch()
                                                 ? ComparisonFormat::summary(comparison)
                                                 : ComparisonFormat::beamCountLine(comparison));
}
