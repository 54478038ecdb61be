/*
 * Makes the texts of the status line and tells a listener when they may have changed. The line's
 * text and the message are kept apart: setLine() writes the first, while progress, outcome,
 * refusal and activity share the second, where the latest replaces the one before. SearchClock
 * estimates the time left in an address search, in the form progressText() takes as msLeft, with
 * -1 for no estimate yet.
 */
#include "window/StatusLine.h"

#include "engine/Operations.h"

namespace {

// The texts of an operation's start, while it runs.
QString runningText(engine::Op op)
{
    switch (op) {
    case engine::Op::Connect: return QStringLiteral("正在连接");
    case engine::Op::ReadAll: return QStringLiteral("正在读取所有参数");
    case engine::Op::WriteAll: return QStringLiteral("正在下载参数");
    case engine::Op::AutoAddress: return QStringLiteral("正在搜索地址");
    default: return QString::fromUtf8(engine::Operations::row(op).name);
    }
}

} // namespace

QString StatusLine::lineText(const Line &line)
{
    if (line.port.isEmpty())
        return QStringLiteral("未选择串口");
    const QString pace = line.fastPace ? QStringLiteral("快速刷新") : QStringLiteral("标准刷新");
    const QString pattern = line.connected ? QStringLiteral("已连接 %1  地址 %2  %3 波特  %4  %5")
                                           : QStringLiteral("未连接 %1  地址 %2  %3 波特  %4  %5");
    // The numbers are turned into strings first so that one arg() call fills all five places in a
    // single pass; a "%2" inside a port path is then left as it is.
    return pattern.arg(line.port, QString::number(line.address), QString::number(line.baudRate), line.parity, pace);
}

QString StatusLine::progressText(const SessionProgress &progress, qint64 msLeft)
{
    if (progress.op == engine::Op::AutoAddress) {
        if (progress.found)
            return QStringLiteral("正在搜索地址：地址 %1 上有光栅应答").arg(progress.done);
        if (msLeft < 0)
            return QStringLiteral("正在搜索地址：地址 %1 / %2，%3 波特")
                .arg(progress.done)
                .arg(progress.total)
                .arg(progress.baudRate);
        // Rounded up to whole seconds: 2001 ms shows 3, and 1 ms still shows 1 rather than 0.
        return QStringLiteral("正在搜索地址：地址 %1 / %2，%3 波特，此波特率约剩 %4 秒")
            .arg(progress.done)
            .arg(progress.total)
            .arg(progress.baudRate)
            .arg((msLeft + 999) / 1000);
    }
    // done counts finished blocks, so the one in work is done + 1: 0 of 4 shows block 1. The cap
    // keeps 4 of 4 from showing block 5. Without a total only the operation's name is shown.
    if (progress.total > 0)
        return QStringLiteral("%1：第 %2 块，共 %3 块")
            .arg(runningText(progress.op))
            .arg(qMin(progress.done + 1, progress.total))
            .arg(progress.total);
    return runningText(progress.op);
}

QString StatusLine::outcomeText(const engine::OperationOutcome &outcome)
{
    const QString name = QString::fromUtf8(engine::Operations::row(outcome.op).name);
    switch (outcome.ending) {
    case engine::Ending::TimedOut: return QStringLiteral("%1：超时无应答").arg(name);
    case engine::Ending::Abandoned: return QStringLiteral("%1：未能进行").arg(name);
    case engine::Ending::Completed: break;
    }
    // Reached only by a completed operation. One that carries no write result gets the plain text
    // at the end.
    if (outcome.write) {
        switch (*outcome.write) {
        case engine::WriteOutcome::Verified: return QStringLiteral("%1：已写入并读回核对").arg(name);
        case engine::WriteOutcome::ReadBackDiffers: return QStringLiteral("%1：读回的值与写入的不同").arg(name);
        case engine::WriteOutcome::Refused: return QStringLiteral("%1：光栅拒绝写入").arg(name);
        case engine::WriteOutcome::NotSent: return QStringLiteral("%1：串口未打开，未写入").arg(name);
        }
    }
    return QStringLiteral("%1：完成").arg(name);
}

void StatusLine::setLine(const Line &line)
{
    const QString text = lineText(line);
    // An unchanged line doesn't call the listener; the message setters below call it each time,
    // even for the same text.
    if (text == m_line)
        return;
    m_line = text;
    changed();
}

void StatusLine::setProgress(const SessionProgress &progress, qint64 msLeft)
{
    m_message = progressText(progress, msLeft);
    changed();
}

void StatusLine::setOutcome(const engine::OperationOutcome &outcome)
{
    m_message = outcomeText(outcome);
    changed();
}

void StatusLine::setRefusal(const QString &why)
{
    m_message = why;
    changed();
}

void StatusLine::setActivity(const QString &text)
{
    m_message = text;
    changed();
}

void StatusLine::changed()
{
    if (m_listener)
        m_listener();
}

qint64 SearchClock::update(const SessionProgress &progress, qint64 nowMs)
{
    if (progress.op != engine::Op::AutoAddress)
        return -1;
    // A new baud rate or an address lower than the first one seen means a new pass, so the
    // measurement starts again from here.
    if (progress.baudRate != m_baudRate || progress.done < m_firstAddress) {
        m_baudRate = progress.baudRate;
        m_firstAddress = progress.done;
        m_startMs = nowMs;
        return -1;
    }
    const int probed = progress.done - m_firstAddress;
    // Too few probes give no usable average; this also keeps the division below away from zero.
    if (probed < 3)
        return -1;
    const double msPerProbe = double(nowMs - m_startMs) / probed;
    // Average time per probe times the addresses left at this baud rate. Started at address 1, now
    // at 11 of 31 after 2000 ms: 10 probes at 200 ms, 20 left, so 4000 ms.
    return qint64(msPerProbe * (progress.total - progress.done));
}
