#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class CKESTRADlg;
class MainWindowView;

// Plays a short list of user actions against the running program, for
// demonstrations, screenshots and end-to-end checks:
//   wait:MS  click:ID  click:PAGE/ID  tab:INDEX  menu:COMMAND
//   select:ID:INDEX  select:PAGE/ID:INDEX  edit:PAGE/ID:TEXT  spin:PAGE/ID:DELTA
//   dblclick:PAGE/X,Y (dialog units)  accept (the open message box)
//   shot:FILE.png  quit
// and for the windows of the 视图 menu (menu:32780, menu:32781, menu:32784,
// menu:32787 open them):
//   shotwin:monitor:FILE.png  shotwin:trend:FILE.png  shotwin:linecheck:FILE.png
//   shotwin:history:FILE.png
//   monitor-filter:INDEX  monitor-csv:FILE  trend-show:NAME  trend-cursor:X
//   trend-record:FILE  trend-stop  linecheck-start  linecheck-apply
//   trend-zoom:FACTOR|reset  trend-markers:A,B (shares of the time shown)
//   trend-png:FILE  trend-open:FILE.csv
//   history-open:FILE.krec  history-zoom:FACTOR  history-cursor:X,Y
//   history-export:FILE.png
// PAGE is 1..7; without it the main window is meant.
class ScriptRunner : public QObject {
    Q_OBJECT
public:
    ScriptRunner(CKESTRADlg &dlg, MainWindowView &view, const QString &script);

    // Plays the steps; `afterFirstStep` runs once the first step has run
    // (or a first wait has begun), so that a script that quits at once
    // ends before it.
    void start(std::function<void()> afterFirstStep = {});

private:
    void next();
    void run(const QString &step);
    void firstStepDone();

    CKESTRADlg &m_dlg;
    MainWindowView &m_view;
    QStringList m_steps;
    int m_position = 0;
    std::function<void()> m_afterFirstStep;
};
