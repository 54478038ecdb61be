#pragma once

#include "monitor/BeamSample.h"
#include "monitor/ObjectFinder.h"
#include "monitor/RecordingSampler.h"

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class BeamHistoryView;
class CKESTRADlg;
class ObjectHistogram;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// 视图 → 光束历史: each sample one row of the curtain's beams, scrolling while
// sampling; over a replay (or a recording opened by a script) the whole
// recording as one picture, read a slice at a time so the window goes on,
// zoomed in time by the wheel; a cursor reading the time, the beam and the
// twenty values; the objects that passed (ObjectFinder) counted with a
// histogram of their sizes; the picture as PNG and the objects as CSV.
class BeamHistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit BeamHistoryWindow(CKESTRADlg &dlg, QWidget *parent = nullptr);
    ~BeamHistoryWindow() override;

    // Reads a recording and shows it whole (the replay's does the same); a
    // recording that cannot be read says why in the status line.
    void openRecording(const QString &path);
    bool reading() const { return m_sampler != nullptr; }
    bool showsRecording() const { return m_showsRecording; }
    // Back to the live samples, emptied.
    void clear();

    void setRule(const monitor::ObjectRule &rule);
    const std::vector<monitor::FoundObject> &objects() const { return m_objects; }
    const std::vector<monitor::BeamSample> &samples() const;
    BeamHistoryView &view() { return *m_view; }
    // The cursor's reading at a point of the picture's widget, as the
    // pointer there shows it.
    void showReadingAt(QPoint inView);
    // False, said in the status line, when the file cannot be written.
    bool savePicture(const QString &path);
    bool saveObjects(const QString &path);

signals:
    void hidden();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void liveData();
    void followReplay();
    void startReading(record::ReadRecording recording);
    void readSlice();
    void findObjects();
    void showObjects();
    void showCursor();
    void showStatus();
    monitor::ObjectRule ruleChosen() const;
    void cannotWrite(const QString &path);

    CKESTRADlg &m_dlg;
    BeamHistoryView *m_view = nullptr;
    ObjectHistogram *m_histogram = nullptr;
    QPushButton *m_resetZoom = nullptr;
    QPushButton *m_exportPicture = nullptr;
    QPushButton *m_exportObjects = nullptr;
    QPushButton *m_clear = nullptr;
    QLabel *m_minBeamsLabel = nullptr;
    QSpinBox *m_minBeams = nullptr;
    QLabel *m_minGapLabel = nullptr;
    QSpinBox *m_minGap = nullptr;
    QComboBox *m_gapUnit = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_cursor = nullptr;
    QLabel *m_status = nullptr;

    std::vector<monitor::BeamSample> m_live;
    std::vector<monitor::BeamSample> m_recorded;
    bool m_showsRecording = false;
    QString m_recordingName;
    QString m_recordingDamage;
    std::unique_ptr<monitor::RecordingSampler> m_sampler;
    monitor::ObjectFinder m_liveFinder;
    std::vector<monitor::FoundObject> m_objects;
    QTimer m_readTimer;   // the next slice of a recording
    QTimer m_redraw;      // live samples shown a few times a second
    QTimer m_replayCheck; // a replay opened or closed in the main window
    QString m_replayPath;
    bool m_fresh = false;
};
