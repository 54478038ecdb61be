/*
 * Turns a failed write into an error box and then a log line; the result's detail goes to the log
 * only, not to the user.
 */
#include "app/SaveFailureReport.h"

#include "app/DailyLog.h"
#include "toolkit/UiServices.h"

#include <QDir>

void reportSaveFailure(tk::UiServices &ui, DailyLog &log, const FileWriteResult &result)
{
    if (result.ok())
        return;
    const QString file = QDir::toNativeSeparators(result.path());
    ui.messageBox(QStringLiteral("文件保存失败：%1\r\n原因：%2\r\n原文件未改动").arg(file, result.causeText()),
                  QStringLiteral("保存失败"), tk::Icon::Error, tk::Buttons::Ok);
    log.LogLine(QStringLiteral("文件保存失败：%1，原因：%2（%3）").arg(file, result.causeText(), result.detail()));
}
