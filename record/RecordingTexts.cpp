/*
 * Builds the Chinese sentences that tell the user why a recording could not start, ended by itself
 * or cannot be replayed. The functions keep no state: they fill numbered markers with the caller's
 * values, after sizeText and durationText have made sizes and times readable. Messages that carry
 * a size or a time give the file's name without its folder, the others the path as passed in.
 */
#include "record/RecordingTexts.h"

#include <QFileInfo>

namespace record::texts {

namespace {

QString name(const QString &path) { return QFileInfo(path).fileName(); }

} // namespace

QString cannotCreate(const QString &path, const QString &reason)
{
    // Both strings go in through one arg call: a path that itself holds "%2" is then not filled
    // with the reason.
    return QStringLiteral("无法创建录像文件：%1\n原因：%2").arg(path, reason);
}

QString writeFailed(const QString &path, const QString &reason)
{
    return QStringLiteral("录像已停止：无法写入 %1\n原因：%2\n此前录下的部分（最后一秒除外）保留在文件中")
        .arg(path, reason);
}

QString sizeLimitReached(const QString &path, std::int64_t maxBytes)
{
    return QStringLiteral("录像已达到大小上限 %1，录制结束：%2").arg(sizeText(maxBytes), name(path));
}

QString timeLimitReached(const QString &path, std::int64_t maxDurationMs)
{
    return QStringLiteral("录像已达到时长上限 %1，录制结束：%2").arg(durationText(maxDurationMs), name(path));
}

QString cannotOpen(const QString &path, const QString &reason)
{
    return QStringLiteral("无法打开录像文件：%1\n原因：%2").arg(path, reason);
}

QString foreignFile(const QString &path) { return QStringLiteral("不是KESTRA录像文件：%1").arg(path); }

QString newerFormat(const QString &path, int version)
{
    return QStringLiteral("录像文件格式版本 %1 较新，本程序无法读取：%2").arg(version).arg(path);
}

QString damagedHeader(const QString &path) { return QStringLiteral("录像文件的文件头已损坏，无法回放：%1").arg(path); }

QString noMeasurements(const QString &path)
{
    return QStringLiteral("录像中没有光栅的测量数据，无法回放：%1").arg(path);
}

QString nothingReplayed(const QString &path)
{
    return QStringLiteral("录像中的测量数据无法回放（应答不完整或已损坏），没有可显示的采样：%1").arg(path);
}

QString changedWhileReplayed(const QString &path)
{
    return QStringLiteral("录像文件在回放中被改动或移走，回放到此为止：%1").arg(path);
}

QString truncated(const QString &path, std::int64_t atByte, int records, std::int64_t reachedMs)
{
    // Each arg call takes the lowest markers left: the byte fills %1, the pair %2 and %3, the
    // count %4. The calls must keep this order.
    return QStringLiteral("录像文件不完整，在第 %1 字节处中断：%2\n可回放到 %3（%4 条记录）")
        .arg(atByte)
        .arg(name(path), durationText(reachedMs))
        .arg(records);
}

QString damaged(const QString &path, std::int64_t atByte, int records, std::int64_t reachedMs)
{
    return QStringLiteral("录像文件在第 %1 字节处损坏：%2\n可回放到 %3（%4 条记录）")
        .arg(atByte)
        .arg(name(path), durationText(reachedMs))
        .arg(records);
}

QString sizeText(std::int64_t bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
    // Rounded up, so 1 byte reads "1 KB" and only 0 reads "0 KB"; 1572864 bytes take the branch
    // above and read "1.5 MB".
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

QString durationText(std::int64_t ms)
{
    // Part seconds are dropped: 3723999 ms gives 3723 s, shown as 01:02:03. Hours are not wrapped
    // at 24.
    const std::int64_t s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace record::texts
