/*
 * Takes the session's recorder and replay through their steps. A recording runs from
 * startRecordingTo() to stopRecording() or to the recorder's own end. A replay is a state machine
 * in m_stage: openReplay() has the file read, opened() gives the player to the session and clicks
 * connect, and step(), on a timer, watches the shared state's flags until sampling runs and the
 * replay can play. Closing goes back the same way, a stage at a time. Recording and replay exclude
 * each other, which is tested where each begins.
 */
#include "app/replay/SessionFileMenu.h"

#include "app/replay/RecordingDialog.h"
#include "app/replay/RecordingOpener.h"
#include "app/replay/ReplayBar.h"
#include "pages/measurement/MeasurementIds.h"
#include "record/RecordingReader.h"
#include "record/RecordingTexts.h"
#include "record/ReplayLine.h"
#include "toolkit/Translation.h"
#include "window/CKESTRADlg.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

namespace {

constexpr int kStepMs = 100;
constexpr int kMarkMs = 500;
constexpr int kProgressMs = 200;
constexpr int kMeasurementPage = 0;
const char *const kRecordCaption = "录像";
const char *const kReplayCaption = "回放";

} // namespace

SessionFileMenu::SessionFileMenu(CKESTRADlg &dlg, QMainWindow *window, ReplayBar *bar)
    : QObject(window)
    , m_dlg(dlg)
    , m_recorder(dlg.session().recorder())
    , m_window(window)
    , m_bar(bar)
    , m_mark(new QLabel(window))
    , m_opener(new RecordingOpener(this))
{
    m_mark->setObjectName(QStringLiteral("recordingMark"));
    m_mark->setStyleSheet(QStringLiteral("QLabel { color: #c00000; padding: 0 8px; }"));
    m_mark->setVisible(false);
    // Wide enough for the longest it shows, so that the menu bar keeps room.
    m_mark->setMinimumWidth(m_mark->fontMetrics().horizontalAdvance(QStringLiteral("● Recording 00:00:00  9999.9 MB")) +
                            24);
    m_recorder.onEnded = [this] {
        // Inside the line's traffic: the box waits for the tick to end.
        QTimer::singleShot(0, this, &SessionFileMenu::recordingEnded);
    };
    m_stepper.setInterval(kStepMs);
    connect(&m_stepper, &QTimer::timeout, this, &SessionFileMenu::step);
    m_markTimer.setInterval(kMarkMs);
    connect(&m_markTimer, &QTimer::timeout, this, &SessionFileMenu::showMark);
    connect(bar, &ReplayBar::speedChosenAsFastAsPossible, this, &SessionFileMenu::followPace);
    connect(bar, &ReplayBar::moved, this, &SessionFileMenu::playerMoved);
    connect(m_opener, &RecordingOpener::opened, this, &SessionFileMenu::opened);
    m_progress.setInterval(kProgressMs);
    connect(&m_progress, &QTimer::timeout, this,
            [this] { m_bar->showOpening(QFileInfo(m_opener->path()).fileName(), m_opener->percent()); });
}

SessionFileMenu::~SessionFileMenu()
{
    // The callback holds this object, and the recorder belongs to the session. It is taken away
    // before stop(), so that stopping cannot call back into an object being destroyed.
    m_recorder.onEnded = nullptr;
    m_recorder.stop();
    m_dlg.engine().setTrafficClock({});
}

bool SessionFileMenu::recording() const { return m_recorder.recording(); }

void SessionFileMenu::addTo(QMenu *fileMenu)
{
    const QList<QAction *> items = fileMenu->actions();
    // The commands go before the last item; in an empty menu the null pointer makes insertAction()
    // append them.
    QAction *before = items.isEmpty() ? nullptr : items.last();
    auto add = [&](const char *text, auto slot) {
        auto *action = new QAction(tk::tr(text), fileMenu);
        connect(action, &QAction::triggered, this, slot);
        fileMenu->insertAction(before, action);
        return action;
    };
    QAction *record = add("开始录像…", &SessionFileMenu::startRecording);
    QAction *stop = add("停止录像", &SessionFileMenu::stopRecording);
    fileMenu->insertSeparator(before);
    QAction *open = add("打开录像…", &SessionFileMenu::openReplayFromDialog);
    QAction *close = add("关闭录像", &SessionFileMenu::closeReplay);
    fileMenu->insertSeparator(before);
    // The states are worked out each time the menu opens, so no change of stage has to update the
    // actions. Opening stays possible during a replay, since openReplay() begins closing that one.
    connect(fileMenu, &QMenu::aboutToShow, this, [=, this] {
        record->setEnabled(!m_recorder.recording() && !m_player && m_stage != Stage::Opening);
        stop->setEnabled(m_recorder.recording());
        open->setEnabled(!m_recorder.recording());
        close->setEnabled(m_player != nullptr || m_stage == Stage::Opening);
    });
    m_window->menuBar()->setCornerWidget(m_mark, Qt::TopRightCorner);
    m_bar->retranslate();
    showMark();
}

void SessionFileMenu::box(const QString &text, const QString &caption)
{
    m_dlg.ui().messageBox(text, caption, tk::Icon::Warning, tk::Buttons::Ok);
}

// --- recording ------------------------------------------------------------

void SessionFileMenu::startRecording()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name =
        QStringLiteral("KESTRA-%1.krec").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    RecordingDialog dialog(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name), m_window);
    // A path of nothing but blanks is trimmed to empty and treated like a cancel.
    if (dialog.exec() == QDialog::Accepted && !dialog.path().isEmpty())
        startRecordingTo(dialog.path(), dialog.limits());
}

bool SessionFileMenu::startRecordingTo(const QString &path, record::RecordingWriter::Limits limits)
{
    const SharedState &st = m_dlg.state();
    if (m_player) {
        box(QStringLiteral("回放中不能录像"), QString::fromUtf8(kRecordCaption));
        return false;
    }
    // The header holds what the connect read.
    if (!st.connected) {
        box(QStringLiteral("请先连接光栅，再开始录像"), QString::fromUtf8(kRecordCaption));
        return false;
    }
    // A second start is refused without a box, and the running recording goes on.
    if (m_recorder.recording())
        return false;
    if (!m_recorder.start(path, limits)) {
        m_dlg.log().LogLine(m_recorder.message());
        box(m_recorder.message(), QString::fromUtf8(kRecordCaption));
        return false;
    }
    m_dlg.log().LogLine(QStringLiteral("开始录像：%1").arg(path));
    m_markTimer.start();
    showMark();
    return true;
}

void SessionFileMenu::stopRecording()
{
    if (!m_recorder.recording())
        return;
    m_recorder.stop();
    m_markTimer.stop();
    showMark();
    // Stopping can also end in a failure; then the user gets the recorder's message instead of the
    // plain log line.
    if (m_recorder.failed()) {
        recordingEnded();
        return;
    }
    m_dlg.log().LogLine(QStringLiteral("停止录像：%1").arg(m_recorder.fileName()));
}

// A limit or a write failure ended it.
void SessionFileMenu::recordingEnded()
{
    // Comes from the queued callback or straight from stopRecording(). In the second case the
    // recorder has been stopped already, so its stop() is called twice in a row.
    m_recorder.stop();
    m_markTimer.stop();
    showMark();
    const QString &message = m_recorder.message();
    m_dlg.log().LogLine(message);
    box(message, QString::fromUtf8(kRecordCaption));
}

void SessionFileMenu::showMark()
{
    if (!m_recorder.recording()) {
        m_mark->setVisible(false);
        return;
    }
    m_mark->setText(tk::tr(QStringLiteral("● 录像 %1  %2")
                               .arg(record::texts::durationText(m_recorder.recorder().elapsedMs()),
                                    record::texts::sizeText(m_recorder.recorder().writer().size()))));
    m_mark->setToolTip(m_recorder.fileName());
    m_mark->setVisible(true);
}

// --- replay ---------------------------------------------------------------

// As fast as possible means as fast as the engine asks: the next read as
// soon as the line is free, while the replay plays. Paused or at its end it
// polls as the user chose.
void SessionFileMenu::followPace()
{
    // The fast pace needs a replay that is playing at the fastest speed; a pause, the end or no
    // replay falls back to the menu's choice, which is read afresh here and never changed.
    const bool fastest =
        m_player && m_player->playing() && m_player->speed() == record::ReplayPlayer::Speed::AsFastAsPossible;
    const bool chosen = m_dlg.menuItem(ID_FAST_REFRESH).checked;
    m_dlg.engine().setLiveRefresh(fastest || chosen ? engine::TransactionEngine::LiveRefresh::Fast
                                                    : engine::TransactionEngine::LiveRefresh::Standard);
}

bool SessionFileMenu::busy() const
{
    const SharedState &st = m_dlg.state();
    // A connect or address run still under way counts too, not just a finished connection, since
    // the replay needs the line for itself.
    return st.connected || st.busyConnect || st.busyAutoAddress || st.busySampling;
}

QString SessionFileMenu::replayPort() const
{
    // The name is made from the recording's path, so it can be had only while m_player is set;
    // afterwards it is empty.
    return m_player ? record::ReplayLine::portNameFor(m_player->recording().path) : QString();
}

void SessionFileMenu::openReplayFromDialog()
{
    const QString path = QFileDialog::getOpenFileName(m_window, tk::tr("打开录像"), QString(),
                                                      tk::tr("KESTRA录像 (*.krec);;所有文件 (*)"));
    if (!path.isEmpty())
        openReplay(path);
}

// The file is read on a thread of its own; the replay begins once it has
// been read (opened()).
bool SessionFileMenu::openReplay(const QString &path)
{
    const QString caption = QString::fromUtf8(kReplayCaption);
    if (m_recorder.recording()) {
        box(QStringLiteral("正在录像，请先停止录像"), caption);
        return false;
    }
    // closeReplay() takes its first step at once, but a connected replay needs further timer ticks
    // to stop sampling and disconnect. m_player is then still set, the test below refuses the new
    // file, and the closing goes on by itself.
    if (m_player)
        closeReplay();
    // The opener stays busy after a cancel until its thread has finished, so a quick second open
    // can be refused here although no replay is shown.
    if (m_player || m_opener->busy()) {
        box(QStringLiteral("请先关闭正在回放的录像"), caption);
        return false;
    }
    if (busy()) {
        box(QStringLiteral("请先断开与光栅的连接，再打开录像"), caption);
        return false;
    }
    m_dlg.log().LogLine(QStringLiteral("打开录像：%1").arg(path));
    m_stage = Stage::Opening;
    m_bar->showOpening(QFileInfo(path).fileName(), 0);
    m_opener->open(path);
    m_progress.start();
    return true;
}

void SessionFileMenu::opened()
{
    m_progress.stop();
    // Taken before the stage is tested, so the result of a cancelled read is also moved out and
    // dropped here.
    record::ReadRecording recording = m_opener->take();
    if (m_stage != Stage::Opening)
        return; // closed while it was read
    m_stage = Stage::Idle;
    m_bar->setPlayer(nullptr, QString());
    const QString caption = QString::fromUtf8(kReplayCaption);
    // A copy, because the recording is moved into the player below while the path is still needed.
    const QString path = recording.path;
    // A message alone does not end the opening: a recording can bring one and still be playable,
    // and then the replay goes on after the box.
    if (!recording.message.isEmpty()) {
        m_dlg.log().LogLine(recording.message);
        box(recording.message, caption);
    }
    if (!recording.playable())
        return;
    // Tested again, because the user could connect or start recording while the file was being
    // read.
    if (busy() || m_recorder.recording()) {
        box(QStringLiteral("请先断开与光栅的连接，再打开录像"), caption);
        return;
    }
    auto player = std::make_unique<record::ReplayPlayer>(std::move(recording));
    if (!player->hasMeasurements()) {
        m_dlg.log().LogLine(record::texts::noMeasurements(path));
        box(record::texts::noMeasurements(path), caption);
        return;
    }
    // Told inside the engine's request: the pages change once it is done.
    player->onEnded = [this] { QTimer::singleShot(0, this, &SessionFileMenu::replayEnded); };
    // The monitor and the trends stamp with the recording's time.
    m_player = &m_dlg.session().openReplay(std::move(player));
    // Listed before the connect click below. The session owns the player from here on; m_player
    // only points to it, until step() closes the replay.
    m_dlg.panel().addListedPort(replayPort());
    m_bar->setPlayer(m_player, QFileInfo(path).fileName());
    m_dlg.userClick(IDC_CONNECT);
    // The first look comes one timer interval later. By then the click must have set busyConnect
    // or connected, or step() takes the replay for failed.
    m_stage = Stage::Connecting;
    m_stepper.start();
}

void SessionFileMenu::closeReplay()
{
    if (m_stage == Stage::Opening) {
        // The thread may still run for a moment. opened() comes all the same, finds the stage no
        // longer Opening and drops the result.
        m_opener->cancel();
        m_progress.stop();
        m_stage = Stage::Idle;
        m_bar->setPlayer(nullptr, QString());
        return;
    }
    if (!m_player)
        return;
    m_stage = Stage::Closing;
    m_stepper.start();
    // The first step is taken at once; the timer does the rest.
    step();
}

// The replay came to its end: the sampling stops there, the pages keep the
// last values and nothing more goes on the line until the user moves back
// in time, plays again or closes the recording.
void SessionFileMenu::replayEnded()
{
    // The call was queued, so in the meantime the replay may have been closed or moved back from
    // its end. Then there is nothing to stop.
    if (!m_player || m_stage != Stage::Playing || !m_player->finished())
        return;
    m_stage = Stage::Ended;
    const QString path = m_player->recording().path;
    m_dlg.log().LogLine(QStringLiteral("回放结束：%1").arg(path));
    // The same click starts and stops sampling, so it is made only while sampling is wanted;
    // otherwise it would start it again.
    if (m_dlg.state().reqSampling)
        m_dlg.page1().userClick(meas::IDC_SAMPLING);
    followPace();
    m_bar->refresh();
    // A file that fails during the replay also ends it; the user is told so after the normal end
    // has been dealt with.
    if (m_player->fileFailed()) {
        m_dlg.log().LogLine(record::texts::changedWhileReplayed(path));
        box(record::texts::changedWhileReplayed(path), QString::fromUtf8(kReplayCaption));
    }
}

// The user played, paused or moved the replay.
void SessionFileMenu::playerMoved()
{
    followPace();
    // Only a move away from the end starts sampling again. In other stages a play, pause or seek
    // changes no more than the pace.
    if (m_stage == Stage::Ended && m_player && !m_player->finished()) {
        m_stage = Stage::Resuming;
        m_stepper.start();
        step();
    }
}

// Nothing could be replayed: the connect or the sampling found no reply it
// could take. Said once the boxes of the time-out are closed.
void SessionFileMenu::replayFailed()
{
    // The stage and the timer stay as they are, so step() comes back here every 100 ms until no
    // modal box is open.
    if (QApplication::activeModalWidget())
        return;
    // Set to Idle with the timer stopped before the box opens, so that no step reports the same
    // failure again behind it. closeReplay() then starts the timer anew for the closing.
    m_stage = Stage::Idle;
    m_stepper.stop();
    const QString text = record::texts::nothingReplayed(m_player->recording().path);
    m_dlg.log().LogLine(text);
    box(text, QString::fromUtf8(kReplayCaption));
    closeReplay();
}

// The replay plays into the measurement page: its sampling asks the
// recording for each picture.
void SessionFileMenu::startSampling()
{
    // The measurement page is brought up first, then its sampling button is clicked.
    m_dlg.userTab(IDC_TABS, kMeasurementPage);
    m_dlg.page1().userClick(meas::IDC_SAMPLING);
    m_stage = Stage::Starting;
}

// Connect, sample, play; for closing, the same backwards; after the end,
// sampling again from where the user moved to.
void SessionFileMenu::step()
{
    SharedState &st = m_dlg.state();
    // In each case a return keeps the timer running for another look, while a break leads to the
    // stop at the end. A new stage that has to wait must therefore return.
    switch (m_stage) {
    case Stage::Connecting:
        if (st.busyConnect)
            return;
        if (!st.connected) {
            replayFailed();
            return;
        }
        startSampling();
        return;
    case Stage::Resuming:
        if (st.busySampling)
            return; // the stop at the end is still on its way
        // The connection was lost after the end: nothing can be sampled, so the stage goes back to
        // Ended and a later move may try again.
        if (!st.connected) {
            m_stage = Stage::Ended;
            break;
        }
        startSampling();
        return;
    case Stage::Starting:
        // Sampling that is no longer busy before the live poll began has given up.
        if (!st.busySampling) {
            replayFailed();
            return;
        }
        // The replay plays only once the live poll runs, so its time does not pass while sampling
        // is still getting ready.
        if (!st.busyLivePoll)
            return;
        m_player->play();
        m_stage = Stage::Playing;
        followPace();
        m_bar->refresh();
        break;
    case Stage::Closing:
        if (st.busyConnect)
            return;
        // Sampling has to end before the disconnect. The click is made once: after it reqSampling
        // is expected to be off, and later ticks just wait for busySampling to clear.
        if (st.busySampling) {
            if (st.reqSampling)
                m_dlg.page1().userClick(meas::IDC_SAMPLING);
            return;
        }
        // The disconnect is asked for here, and a later tick finds the line closed and goes on
        // below.
        if (st.connected) {
            m_dlg.userClick(IDC_CONNECT);
            return;
        }
        // The order matters: the bar lets go of the player first, the port name is worked out
        // while m_player is still set, and the session closes the replay last, when nothing here
        // points to it. followPace() then finds no player and restores the menu's pace.
        m_bar->setPlayer(nullptr, QString());
        m_dlg.panel().removeListedPort(replayPort());
        m_player = nullptr;
        m_dlg.session().closeReplay();
        followPace();
        m_stage = Stage::Idle;
        break;
    // These stages wait for a signal or the user and not for the timer, so a tick that arrives in
    // one of them just stops it.
    case Stage::Opening:
    case Stage::Playing:
    case Stage::Ended:
    case Stage::Idle: break;
    }
    m_stepper.stop();
}
