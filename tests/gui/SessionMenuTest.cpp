/*
 * Plays recordings into a main window, and makes one from it, while watching the port box, the
 * replay bar, the recording mark and the dialog's state. The recordings to be played are first
 * made by recordSimulatedSession() in the test's own directory. Replays move on the view's timer,
 * started in show(), while waitFor() runs the event loop; the test that records live also ticks
 * its simulated line and the dialog by hand. Opening, seeking and closing a replay finish over
 * later turns of the loop, so a wait for the new state follows them.
 */
#include "app/gui/MainWindowView.h"
#include "app/monitor/TrendWindow.h"
#include "app/monitor/ViewWindows.h"
#include "app/replay/ReplayBar.h"
#include "app/replay/SessionFileMenu.h"
#include "record/RecordingReader.h"
#include "record/ReplayPlayer.h"
#include "resources/ResourceIds.h"
#include "support/OffscreenApplication.h"
#include "support/RecordedSession.h"
#include "toolkit/qt/QtDialogView.h"
#include "toolkit/qt/QtUi.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SessionMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        offscreenApplication();
        // mkpath() makes both levels at once, before any session window is opened on the
        // directory.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Setting/Log")));
    }

    // Takes over the session window and builds the view on it. Call it once in a test: a second
    // call would destroy the first session window while its view still stood.
    void show(std::unique_ptr<SessionWindow> shown)
    {
        window = std::move(shown);
        view = std::make_unique<MainWindowView>(*window->dlg, ui);
        view->addSessionMenu();
        view->show();
        // The replay tests tick nothing themselves, so without this timer their waits would run
        // out.
        view->startTimer();
        QApplication::processEvents();
    }

    // Turns the event loop until done() holds or 10 seconds have passed. The condition is asked
    // before the first tick, so one that already holds costs nothing, and once more at the end, so
    // one that comes true in the last turn still counts. It is asked many times over and should
    // change nothing.
    static bool waitFor(
        const std::function<bool()> &done, const std::function<void()> &tick = [] {})
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000) {
            tick();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return done();
    }

    // The layout lies whole inside the window's room, under the bars.
    bool layoutInsideTheWindow() const
    {
        // mapTo() brings the layout's corner into the window's coordinates, where the bars are
        // measured.
        const QRect layout(view->mainView()->mapTo(view.get(), QPoint(0, 0)), view->mainView()->size());
        // The bar takes room only while visible, and bar() is null when there is none. The
        // comparisons below are strict because bottom() and right() are last pixels: a window 600
        // high ends at 599.
        const int top = view->menuBar()->height() + (bar() && bar()->isVisible() ? bar()->height() : 0);
        return layout.top() >= top && layout.bottom() < view->height() && layout.right() < view->width();
    }
    ReplayBar *bar() const { return view->findChild<ReplayBar *>(); }
    QString shownPort() const
    {
        auto *combo = qobject_cast<QComboBox *>(view->mainView()->widgetFor(IDC_PORT_COMBO));
        return combo ? combo->currentText() : QString();
    }

    QTemporaryDir dir;
    sim::Curtain curtain; // outlives the window's line
    tk::QtUi ui;
    std::unique_ptr<SessionWindow> window; // outlives the view
    std::unique_ptr<MainWindowView> view;
};

} // namespace

// 打开录像 lists the replay as the port, connects, samples and plays, with
// the bar below the menu; 关闭录像 leaves the window as it was.
TEST_F(SessionMenuTest, ARecordingOpensIntoTheWindowAndClosesAgain)
{
    const QString file = dir.filePath(QStringLiteral("session.krec"));
    SharedState recorded;
    // The recorded state is handed back so that the replayed one can be compared with it; the 96
    // comes back as the channel count.
    ASSERT_TRUE(recordSimulatedSession(dir.path() + QStringLiteral("/rec"), file, 96, 300, &recorded));
    show(std::make_unique<SessionWindow>(ui, dir.path(), std::make_unique<sim::SimBackend>(&curtain),
                                         QStringLiteral("/dev/ttyS9")));
    // A reference to the dialog's own state, so the waits see it change.
    const SharedState &st = window->dlg->state();

    ASSERT_TRUE(view->sessionMenu()->openReplay(file));
    ASSERT_TRUE(waitFor([&] { return st.busyLivePoll && view->sessionMenu()->player()->playing(); }));
    EXPECT_EQ(shownPort(), QStringLiteral("回放：session.krec"));
    EXPECT_EQ(st.ChannelCount, 96);
    // The image is indexed from the block's first address, so 0x400E is entry 14.
    EXPECT_EQ(st.Block4000.DeviceImage[0x400E - 0x4000], recorded.Block4000.DeviceImage[0x400E - 0x4000]);
    auto *bar = view->findChild<ReplayBar *>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(layoutInsideTheWindow());
    const double scaleWithBar = view->layoutScale();
    // The line's watchers stamp with the recording's clock.
    EXPECT_EQ(window->dlg->engine().trafficNow().wallMs, 1'800'000'000'000);
    const QImage shot = view->grab().toImage();
    shot.save(screenshotDir() + QStringLiteral("/replay-window.png"));
    // As fast as possible asks as fast as the line allows.
    auto *speed = bar->findChild<QComboBox *>(QStringLiteral("replaySpeed"));
    ASSERT_TRUE(speed);
    // setCurrentIndex() does not send activated(), which Qt keeps for a user's choice, so the test
    // sends it as well.
    speed->setCurrentIndex(2);
    emit speed->activated(2);
    EXPECT_EQ(view->sessionMenu()->player()->speed(), record::ReplayPlayer::Speed::AsFastAsPossible);
    EXPECT_EQ(window->dlg->engine().liveRefresh(), engine::TransactionEngine::LiveRefresh::Fast);

    view->sessionMenu()->closeReplay();
    // The bar is used again after this: closing hides it and does not delete it.
    ASSERT_TRUE(waitFor([&] { return view->sessionMenu()->player() == nullptr; }));
    EXPECT_FALSE(st.connected);
    EXPECT_FALSE(bar->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(layoutInsideTheWindow());
    EXPECT_GT(view->layoutScale(), scaleWithBar); // the room the bar took is the layout's again
    EXPECT_EQ(shownPort(), QStringLiteral("ttyS9"));
    EXPECT_NE(window->dlg->engine().trafficNow().wallMs, 1'800'000'000'000);
    // Fast came from the replay's speed, and closing must not leave it on the window's own line.
    EXPECT_EQ(window->dlg->engine().liveRefresh(), engine::TransactionEngine::LiveRefresh::Standard);
}

// At its end a replay stops sampling and puts nothing more on the line, as
// fast as possible too; the bar says so, and moving back plays again.
TEST_F(SessionMenuTest, AFinishedReplayStopsPollingUntilTheUserMovesBack)
{
    const QString file = dir.filePath(QStringLiteral("short.krec"));
    ASSERT_TRUE(recordSimulatedSession(dir.path() + QStringLiteral("/rec"), file, 96, 200, nullptr, 8));
    show(std::make_unique<SessionWindow>(ui, dir.path(), std::make_unique<sim::SimBackend>(&curtain),
                                         QStringLiteral("/dev/ttyS9")));
    const SharedState &st = window->dlg->state();
    SessionFileMenu &menu = *view->sessionMenu();
    ASSERT_TRUE(menu.openReplay(file));
    ASSERT_TRUE(waitFor([&] { return st.busyLivePoll && menu.player()->playing(); }));
    auto *speed = view->findChild<QComboBox *>(QStringLiteral("replaySpeed"));
    ASSERT_TRUE(speed);
    speed->setCurrentIndex(2);
    emit speed->activated(2);

    // The end of the recording alone is not enough: sampling must have stopped too, or frames
    // still on their way would upset the count taken below.
    ASSERT_TRUE(waitFor([&] { return menu.player()->finished() && !st.busySampling; }));
    auto *time = view->findChild<QLabel *>(QStringLiteral("replayTime"));
    ASSERT_TRUE(time);
    EXPECT_TRUE(time->text().contains(QStringLiteral("回放结束"))) << time->text().toStdString();
    // The speed is still set to as fast as possible, yet the fast pace ends with the replay.
    EXPECT_EQ(window->dlg->engine().liveRefresh(), engine::TransactionEngine::LiveRefresh::Standard);
    const std::int64_t sent = st.TxFrameCount;
    QElapsedTimer quiet;
    quiet.start();
    // The view's timer goes on running through this half second, so a poll left over would raise
    // the count.
    while (quiet.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(st.TxFrameCount, sent);
    // Still connected, so the quiet line is not merely a closed one.
    EXPECT_TRUE(st.connected);

    auto *position = view->findChild<QSlider *>(QStringLiteral("replayPosition"));
    ASSERT_TRUE(position);
    // Works as a user's move does and sends actionTriggered(), which a plain setValue() would not.
    position->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_TRUE(waitFor([&] { return st.busyLivePoll && menu.player()->playing(); }));
    EXPECT_FALSE(menu.player()->finished());
    menu.closeReplay();
    ASSERT_TRUE(waitFor([&] { return menu.player() == nullptr; }));
    EXPECT_FALSE(st.connected);
}

// 开始录像 while connected shows the mark with the time and size; 停止录像
// ends the file with its end record.
TEST_F(SessionMenuTest, RecordingShowsItsMarkAndEndsTheFile)
{
    auto backend = std::make_unique<sim::SimBackend>(&curtain);
    // The backend is about to be moved into the window. This pointer stays for ticking it and
    // holds only as long as the window does.
    sim::SimBackend *simLine = backend.get();
    show(std::make_unique<SessionWindow>(ui, dir.path(), std::move(backend), simLine->portName()));
    const SharedState &st = window->dlg->state();
    // The line goes first, so what it delivers in a turn is there when the dialog's timer runs.
    const auto tick = [&] { simLine->tick(), window->dlg->OnTimer(); };
    window->dlg->userClick(IDC_CONNECT);
    ASSERT_TRUE(waitFor([&] { return st.connected == 1 && !st.busyConnect; }, tick));

    const QString file = dir.filePath(QStringLiteral("live.krec"));
    // Recording starts before sampling does, so the readings that follow go into the file.
    ASSERT_TRUE(view->sessionMenu()->startRecordingTo(file, {}));
    window->dlg->page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(waitFor([&] { return st.busyLivePoll != 0; }, tick));
    auto *mark = view->findChild<QLabel *>(QStringLiteral("recordingMark"));
    ASSERT_TRUE(mark);
    ASSERT_TRUE(waitFor([&] { return mark->text().contains(QStringLiteral("KB")); }, tick));
    EXPECT_TRUE(mark->isVisible());
    // The seconds are left open. The two waits since the start give up after 10 seconds each, so
    // the minutes still read 00.
    EXPECT_TRUE(mark->text().startsWith(QStringLiteral("● 录像 00:00:"))) << mark->text().toStdString();

    view->sessionMenu()->stopRecording();
    EXPECT_FALSE(mark->isVisible());
    // Read straight after stopRecording(), with no events between, so the file must be finished
    // when that call returns.
    const record::ReadRecording read = record::RecordingReader::read(file);
    EXPECT_EQ(read.status, record::ReadRecording::Status::Complete) << read.message.toStdString();
    EXPECT_GT(read.recordCount, 4);
    EXPECT_EQ(read.header.block(0x3000)->values.size(), 56u);
    // The same button ends sampling, and the wait lets it come to rest before the window is torn
    // down.
    window->dlg->page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(waitFor([&] { return !st.busySampling; }, tick));
}

// Moved back in a replay, the trends start again from there: their time
// line never runs backwards.
TEST_F(SessionMenuTest, TheTrendsStartAgainWhenTheReplayMovesBack)
{
    const QString file = dir.filePath(QStringLiteral("timed.krec"));
    ASSERT_TRUE(recordSimulatedSession(dir.path() + QStringLiteral("/rec"), file, 480, 400, nullptr, 8));
    show(std::make_unique<SessionWindow>(ui, dir.path(), std::make_unique<sim::SimBackend>(&curtain),
                                         QStringLiteral("/dev/ttyS9")));
    // Opened before the replay, so the trends gather from its beginning.
    view->viewWindows().open(ID_TRENDS);
    ASSERT_TRUE(view->sessionMenu()->openReplay(file));
    const monitor::TrendBuffer &trend = view->viewWindows().trend()->recorder().buffer();
    ASSERT_TRUE(waitFor([&] { return trend.size() >= 6; }));
    // The newest time reached; after the seek, a newest point earlier than this shows that the
    // trends began again.
    const std::int64_t reached = trend.at(trend.size() - 1).lastMs;
    view->sessionMenu()->player()->seek(0);
    // The buffer may be empty for a moment after the seek, and at(-1) must not be asked for, so
    // the size is checked first.
    ASSERT_TRUE(waitFor([&] { return trend.size() > 0 && trend.at(trend.size() - 1).lastMs < reached; }));
    // Neighbouring points may touch but not overlap: one ending at 500 may be followed by one
    // starting at 500, not at 499.
    for (int i = 1; i < trend.size(); ++i)
        EXPECT_LE(trend.at(i - 1).lastMs, trend.at(i).firstMs) << i;
    // Six points were there before the seek; fewer now means the old ones were dropped and not
    // added to.
    EXPECT_LT(trend.size(), 6);
}
