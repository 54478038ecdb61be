#include "setting/SaveFailureReport.h"

#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

#include <QDir>

// The line goes to the log before the box opens (a modal box waits for the
// user); it is the box's text on one line, with the system's own words added
// where they say more than the cause does.
void reportSaveFailure(tk::UiServices &ui, DailyLog &log, const FileWriteResult &result)
{
    if (result.ok())
        return;
    const QString file = QDir::toNativeSeparators(result.path());
    const QString cause = result.causeText();
    const QString systemWords = result.detail().isEmpty() || cause.contains(result.detail())
                                    ? QString()
                                    : QStringLiteral("（%1）").arg(result.detail());
    log.LogLine(QStringLiteral("文件保存失败：%1，原因：%2，原文件未改动").arg(file, cause) + systemWords);
    ui.messageBox(QStringLiteral("文件保存失败：%1\r\n原因：%2\r\n原文件未改动").arg(file, cause),
                  QStringLiteral("保存失败"), tk::Icon::Error, tk::Buttons::Ok);
}

void SaveFailureOnce::report(tk::UiServices &ui, DailyLog &log, const FileWriteResult &result)
{
    if (result.ok()) {
        m_said = false;
        return;
    }
    if (m_said)
        return;
    m_said = true;
    reportSaveFailure(ui, log, result);
}
