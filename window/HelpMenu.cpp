#include "window/HelpMenu.h"

#include "KestraVersion.h"
#include "setting/ContactInfo.h"
#include "setting/DailyLog.h"
#include "setting/SettingLocation.h"
#include "toolkit/UiServices.h"
#include "window/CAboutDlg.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

HelpMenu::HelpMenu(tk::UiServices &ui, const DailyLog &log, const SettingLocation &setting,
                   std::function<tk::Language()> language)
    : m_ui(ui)
    , m_log(log)
    , m_setting(setting)
    , m_language(std::move(language))
{
}

// The log folder is worth a look when it is not Setting/Log (the program's
// folder was not writable); the window cuts a path too long for the box in
// the middle. The version is the program's own, as the title and --version
// say it.
void HelpMenu::onAbout()
{
    const QString folder = QDir::toNativeSeparators(m_log.folder());
    CAboutDlg about(m_ui);
    about.ctl(CAboutDlg::IDC_LOG_FOLDER).setText(QStringLiteral("日志：%1").arg(folder));
    for (const auto &[id, control] : about.controls())
        if (QString::fromUtf8(control.tmpl().text).startsWith(QStringLiteral("KESTRA，")))
            about.ctl(id).setText(QStringLiteral("KESTRA，%1 版").arg(QStringLiteral(KESTRA_VERSION)));
    m_ui.runModal(about);
}

// The user's own copy first; an installed program's guide stays in the
// share folder, so that an update brings the new one. The English window
// opens the English guide, or the Chinese one where there is no English.
QString HelpMenu::helpFilePath() const
{
    if (m_language() == tk::Language::English) {
        const QString english = helpFilePath(QStringLiteral("/Help-en.pdf"));
        if (QFileInfo(english).isFile())
            return english;
    }
    return helpFilePath(QStringLiteral("/帮助文件.pdf"));
}

QString HelpMenu::helpFilePath(const QString &name) const
{
    const QString own = m_setting.folder + name;
    const QString defaults = m_setting.defaultsFolder;
    if (QFileInfo::exists(own) || defaults.isEmpty())
        return own;
    return defaults + name;
}

// Straight to the guide: asking first whether a PDF viewer may be started
// only stands between the user and the help asked for.
void HelpMenu::onHelpFile()
{
    tk::UiServices &ui = m_ui;
    const QString path = helpFilePath();
    if (QFileInfo(path).isFile()) {
        // With no PDF viewer the shell opens nothing: say so, and where
        // the guide is, so that it can be opened some other way.
        if (!ui.shellOpen(path))
            ui.messageBox(
                QStringLiteral("没有可以打开PDF文件的程序\r\n帮助文件：%1").arg(QDir::toNativeSeparators(path)),
                QStringLiteral("打开帮助文件"), tk::Icon::Warning, tk::Buttons::Ok);
    } else
        ui.messageBox(QStringLiteral("文件不存在!"), QStringLiteral("KESTRA"), tk::Icon::None, tk::Buttons::Ok);
}

void HelpMenu::onContact()
{
    const ContactInfo info = ContactInfo::load(m_setting.folder);
    m_ui.messageBox(info.boxText(), QStringLiteral("联系我们"), tk::Icon::Information, tk::Buttons::Ok);
}

void HelpMenu::onUpdateHistory()
{
    m_ui.messageBox(QStringLiteral("V1.2  正式版\r\nV1.3  增加间距显示\r\nV1.4  串口工具适配，兼容多工具能力\r\n"
                                   "V1.5  增加奇偶校验选项"),
                    QStringLiteral("更新记录"), tk::Icon::Information, tk::Buttons::Ok);
}
