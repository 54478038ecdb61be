#pragma once

#include <QObject>
#include <QString>

class BeamHistoryWindow;
class BusMonitorWindow;
class LineCheckWindow;
class RegisterWindow;
class CKESTRADlg;
class QWidget;
class TrendWindow;

// The windows of the 视图 menu, made the first time they are asked for and
// kept (their records with them) until the program ends. Each comes back at
// the place and size it had when it was last closed (Setting/KESTRA.ini,
// [Windows]).
class ViewWindows : public QObject {
    Q_OBJECT
public:
    ViewWindows(CKESTRADlg &dlg, QWidget *mainWindow);
    ~ViewWindows() override;

    // Menu 32780, 32781, 32784, 32787 or 32798: shows the window (or brings it to the front).
    void open(int command);

    BusMonitorWindow *busMonitor() const { return m_busMonitor; }
    TrendWindow *trend() const { return m_trend; }
    LineCheckWindow *lineCheck() const { return m_lineCheck; }
    RegisterWindow *registers() const { return m_registers; }
    BeamHistoryWindow *beamHistory() const { return m_beamHistory; }
    // "monitor", "trend", "linecheck", "registers" or "history", as a script names them;
    // nullptr when not open.
    QWidget *byName(const QString &name) const;

private:
    void place(QWidget *window, const QString &key, const QWidget *beside);
    void remember(QWidget *window, const QString &key, bool quietly);

    CKESTRADlg &m_dlg;
    QWidget *m_mainWindow;
    BusMonitorWindow *m_busMonitor = nullptr;
    TrendWindow *m_trend = nullptr;
    LineCheckWindow *m_lineCheck = nullptr;
    RegisterWindow *m_registers = nullptr;
    BeamHistoryWindow *m_beamHistory = nullptr;
};
