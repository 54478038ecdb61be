#pragma once

#include "monitor/TrendRecorder.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class CKESTRADlg;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class TrendChart;

// 视图 → 测量趋势: while sampling, a chart of the two displayed values and the
// blocked-beam count (and any of the twenty values the user ticks) over the
// last minutes, with a cursor, pause, and recording to CSV. Each point is a
// reply the measurement page has just shown, with the page's own texts; the
// window takes it from the main window's live-data notice, which is set only
// while this window is open.
class TrendWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrendWindow(CKESTRADlg &dlg, QWidget *parent = nullptr);
    ~TrendWindow() override;

    monitor::TrendRecorder &recorder() { return m_recorder; }
    TrendChart &chart() { return *m_chart; }

    // Ticks or unticks a value by its channel number (TrendChannels).
    void setChannelShown(int channel, bool shown);
    // By name ("FBB", or the channel's number); false when there is none.
    bool showChannelNamed(const QString &name);
    std::vector<int> shownChannels() const;
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    // Starts recording into `path`; false when the file cannot be written (a
    // box says why).
    bool startRecording(const QString &path);
    void stopRecording();

    // A trend CSV recorded earlier, shown in place of the live points until
    // backToLive(); a file that is no such CSV is refused with a box saying
    // why, and the chart stays as it was.
    bool openFile(const QString &path);
    void backToLive();
    bool showsFile() const { return !m_fileName.isEmpty(); }
    // The chart as a PNG file; false (said in the status line) when it
    // cannot be written.
    bool savePicture(const QString &path);
    // The lowest, highest and mean of each value shown between the markers.
    QString markerText() const;

signals:
    void hidden();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Every text of the window in the language shown.
    void retranslate();
    void liveData();
    void redraw();
    void showStatus();
    void updateNames();
    void chooseRecordFile();
    void reportFailure(const FileWriteResult &result);
    // TrendWindowFiles.cpp: the zoom, markers, picture and file controls.
    void addViewControls(QHBoxLayout *tools);
    void connectViewControls();
    void retranslateViewControls();
    void showMarkers();
    void chooseFile();
    void choosePicture();

    CKESTRADlg &m_dlg;
    monitor::TrendRecorder m_recorder;
    TrendChart *m_chart = nullptr;
    QListWidget *m_list = nullptr;
    QComboBox *m_span = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_record = nullptr;
    QLabel *m_spanLabel = nullptr;
    QLabel *m_valuesLabel = nullptr;
    QLabel *m_status = nullptr;
    QTimer m_redraw;
    QElapsedTimer m_sinceFlush;
    bool m_paused = false;
    bool m_fresh = false; // points came since the last redraw
    QStringList m_names;

    QPushButton *m_resetZoom = nullptr;
    QPushButton *m_exportPicture = nullptr;
    QPushButton *m_openFile = nullptr;
    QPushButton *m_backToLive = nullptr;
    QLabel *m_markers = nullptr;
    monitor::TrendBuffer m_fileBuffer;
    QString m_fileName; // the file shown; empty: the live points
    QString m_fileNote; // a file that could not be written
};
