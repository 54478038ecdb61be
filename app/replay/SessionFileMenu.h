#pragma once

#include "record/RecordingWriter.h"

#include <QObject>
#include <QString>
#include <QTimer>

class CKESTRADlg;
class RecordingOpener;
class QLabel;
class QMainWindow;
class QMenu;
class ReplayBar;

class LineRecorder;
namespace record {
class ReplayPlayer;
} // namespace record

// The 文件 menu's recording and replay, the session's: 开始录像 records the
// live line while connected, with a mark beside the menu showing the time and size so
// far; 打开录像 (and kestra --replay FILE) plays a recording into the same
// pages through the same engine: it reads the file (on a thread of its own,
// showing how far), lists the replay as the port, connects, starts sampling
// and plays, with the replay bar to steer it. The bus monitor and the trends
// follow, on the recording's clock. At the end of the recording the
// sampling stops, until the user moves back or plays again.
class SessionFileMenu : public QObject {
    Q_OBJECT
public:
    SessionFileMenu(CKESTRADlg &dlg, QMainWindow *window, ReplayBar *bar);
    ~SessionFileMenu() override;

    // Puts the commands into the 文件 menu, before its last item (退出).
    void addTo(QMenu *fileMenu);

    // With a dialog for the file and the limits.
    void startRecording();
    bool startRecordingTo(const QString &path, record::RecordingWriter::Limits limits);
    void stopRecording();
    bool recording() const;

    void openReplayFromDialog();
    // Begins reading the file for a replay; false when it cannot begin
    // (said in a box). The replay plays once the file has been read.
    bool openReplay(const QString &path);
    void closeReplay();
    // The replay, once its file has been read.
    record::ReplayPlayer *player() const { return m_player; }

private:
    enum class Stage { Idle, Opening, Connecting, Starting, Playing, Ended, Resuming, Closing };
    void opened();
    void step();
    void replayEnded();
    void replayFailed();
    void startSampling();
    void playerMoved();
    void showMark();
    void recordingEnded();
    bool busy() const;
    void followPace();
    void box(const QString &text, const QString &caption);
    QString replayPort() const;

    CKESTRADlg &m_dlg;
    LineRecorder &m_recorder; // the session's
    QMainWindow *m_window;
    ReplayBar *m_bar;
    QLabel *m_mark;
    RecordingOpener *m_opener;
    record::ReplayPlayer *m_player = nullptr; // the session's replay
    Stage m_stage = Stage::Idle;
    QTimer m_stepper;
    QTimer m_markTimer;
    QTimer m_progress; // shows how far the file has been read
};
