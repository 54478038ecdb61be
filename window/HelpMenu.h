#pragma once

#include "toolkit/Translation.h"

#include <QString>

#include <functional>

class DailyLog;
struct SettingLocation;
namespace tk {
class UiServices;
}

// The help menu (help file, contact, update history) and the about box.
class HelpMenu {
public:
    // The window's boxes, its log, where its Setting folder is and the
    // language it shows (asked when a guide is opened).
    HelpMenu(tk::UiServices &ui, const DailyLog &log, const SettingLocation &setting,
             std::function<tk::Language()> language);

    void onAbout();
    void onHelpFile();
    void onContact();
    void onUpdateHistory();

    // The guide in the window's language.
    QString helpFilePath() const;

private:
    QString helpFilePath(const QString &name) const;

    tk::UiServices &m_ui;
    const DailyLog &m_log;
    const SettingLocation &m_setting;
    std::function<tk::Language()> m_language;
};
