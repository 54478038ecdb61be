#pragma once

#include "monitor/TrafficRecorder.h"

#include <QTimer>
#include <QWidget>

class BusMonitorModel;
class CKESTRADlg;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// 视图 → 通讯监视: one row per frame on the line, live, from the line's owner
// (the engine's traffic observer, set only while this window is open), with
// a filter by kind, pause, clear, copy, CSV, and the counters at its foot.
// The list follows the recorder twice a second, so the line never waits
// for the window.
class BusMonitorWindow : public QWidget {
    Q_OBJECT
public:
    explicit BusMonitorWindow(CKESTRADlg &dlg, QWidget *parent = nullptr);
    ~BusMonitorWindow() override;

    const monitor::TrafficRecorder &recorder() const { return m_recorder; }
    BusMonitorModel &model() { return *m_model; }
    QTableView &table() { return *m_table; }

    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    void clear();
    void setFilter(int index);
    // The rows shown (the filter's), as CSV into `path`; false when not
    // written (a box says why) or cancelled.
    bool saveCsv(const QString &path);
    // Rows formatted and written between two looks at the window's events:
    // a few tens of milliseconds of work.
    static constexpr int kRowsASlice = 1000;
    // The selected rows to the clipboard.
    void copySelection();
    // Takes in what was recorded since and shows the counters.
    void refresh();

signals:
    void hidden();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Every text of the window in the language shown.
    void retranslate();
    void fitColumns();
    void chooseCsvFile();
    void showCounters();

    CKESTRADlg &m_dlg;
    monitor::TrafficRecorder m_recorder;
    BusMonitorModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_filterLabel = nullptr;
    QComboBox *m_filter = nullptr;
    QCheckBox *m_autoScroll = nullptr;
    QLabel *m_counters = nullptr;
    QLabel *m_shown = nullptr;
    QTimer m_refresh;
    bool m_paused = false;
};
