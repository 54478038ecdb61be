#pragma once

// The engine, the pages and the session without a window: a CurtainSession
// in a fresh program folder, with the simulated curtain on the far end of
// its serial line, a scripted user interface that records every message
// box, and a small front end that holds the line choice and records what
// the session tells it.
//
//   class MyTest : public SessionFixture {};
//   TEST_F(MyTest, ReadsTheVersions) {
//       ASSERT_TRUE(connect());
//       pages().page6().userClick(1008);
//       ASSERT_TRUE(tickUntil([&] { return !st().busyVersionRead; }));
//       EXPECT_TRUE(logged("读取【版本信息】参数"));
//   }
//
// Time moves only through tick(): one engine tick of line time for the
// curtain, then one tick of the session.

#include "session/CurtainSession.h"
#include "setting/ComSetFile.h"
#include "setting/ProgramSettings.h"
#include "sim/SimBackend.h"
#include "support/QStringPrinting.h"
#include "toolkit/ScriptedUi.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The front end a test runs the session under: it records what the window
// would show. The line the requests go out on is the session's line
// choice, as both front ends show and change it.
class TestFrontEnd final : public SessionFrontEnd {
public:
    // What the session told: every operation's end, in order, and the
    // window's pictures beside the panel.
    std::vector<engine::OperationOutcome> ended;
    bool linkShownOpen = false;
    QString exceptionText;
    std::int64_t exceptionCountShown = 0;
    // The page on show: connecting and reading everything show it again.
    int currentPage = 0;
    // Every time the adapter of a lost line was told to be back.
    std::vector<AdapterTracker::Replug> adaptersBack;

    // Starts the session as a front end does: the log, the chosen port
    // listed, the line's pace, the pages initialised.
    void start(CurtainSession &session, const QString &portName)
    {
        m_session = &session;
        session.openLog(ProgramSettings::load(session.settingDir()));
        SharedState &st = session.state();
        st.resetPortTables();
        st.PortTable[0] = portName;
        st.portsAvailable = 1;
        st.connected = 0;
        session.lineChoice().choosePort(portName);
        session.setLineTimings();
        for (Page *page : session.pages().all())
            page->onInitDialog();
    }

    // How `op` ended the last time; none while it never has.
    std::optional<engine::Ending> endingOf(engine::Op op) const
    {
        const engine::OperationOutcome *end = lastEnd(op);
        return end ? std::optional(end->ending) : std::nullopt;
    }
    // What the last end of the write `op` said of the curtain.
    std::optional<engine::WriteOutcome> writeOutcome(engine::Op op) const
    {
        const engine::OperationOutcome *end = lastEnd(op);
        return end ? end->write : std::nullopt;
    }
    const engine::OperationOutcome *lastEnd(engine::Op op) const
    {
        for (auto e = ended.rbegin(); e != ended.rend(); ++e)
            if (e->op == op)
                return &*e;
        return nullptr;
    }

    // SessionFrontEnd
    void operationEnded(const engine::OperationOutcome &outcome) override
    {
        ended.push_back(outcome);
        const engine::Op op = outcome.op;
        if ((op == engine::Op::Connect || op == engine::Op::ReadAll) && outcome.ending == engine::Ending::Completed)
            showCurrentPage();
    }
    void showLinkOpen(bool open) override { linkShownOpen = open; }
    void showReplyState(const QString &text, std::int64_t count) override
    {
        exceptionText = text;
        exceptionCountShown = count;
    }
    void showExceptionCount() override { exceptionCountShown = m_session->state().ExceptionCount; }
    void showCurrentPage() override { m_session->pages().show(currentPage); }
    void adapterBack(const AdapterTracker::Replug &replug) override { adaptersBack.push_back(replug); }

private:
    CurtainSession *m_session = nullptr;
};

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDir.isValid());
        ASSERT_TRUE(QDir(tempDir.path()).mkpath(QStringLiteral("Setting/Log")));

        simCurtain = std::make_unique<sim::Curtain>(curtainSettings());
        auto backend = std::make_unique<sim::SimBackend>(simCurtain.get());
        line = backend.get();
        if (!linePortName().isEmpty())
            line->setPortName(linePortName());
        session = std::make_unique<CurtainSession>(ui, SettingLocation::besideProgramIn(tempDir.path()),
                                                   std::move(backend), frontEnd);
        session->log().onLine = [this](const QString &text) { logLines.append(text); };
        frontEnd.start(*session, line->portName());
    }

    // The curtain on the line; a fixture may build another one.
    virtual sim::CurtainSettings curtainSettings() const { return {}; }
    // The name the line answers to; empty: the simulator's own serial name.
    virtual QString linePortName() const { return {}; }

    SharedState &st() { return session->state(); }
    LineChoice &lineChoice() { return session->lineChoice(); }
    sim::Curtain &curtain() { return line->curtain(); }
    engine::TransactionEngine &engine() { return session->engine(); }
    PageSet &pages() { return session->pages(); }
    CSerialPort &port() { return session->port(); }

    void setFastLiveRefresh(bool fast)
    {
        engine().setLiveRefresh(fast ? engine::TransactionEngine::LiveRefresh::Fast
                                     : engine::TransactionEngine::LiveRefresh::Standard);
    }
    void setBaudRate(int baudRate) { lineChoice().chooseBaudIndex(LineChoice::baudIndexOf(baudRate)); }

    // One tick of line time for the curtain, then one tick of the session.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            line->tick();
            session->tick();
        }
    }

    // Ticks until the predicate holds; false if it still fails after
    // `limit` ticks.
    bool tickUntil(const std::function<bool()> &done, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            tick();
        }
        return done();
    }

    // Chooses the address and runs the connect sequence, as the connect
    // button starts it. True once connected.
    bool connect(int address = 65)
    {
        lineChoice().chooseAddressIndex(address - 1);
        if (session->startConnect() != CurtainSession::ConnectStart::Started)
            return false;
        return tickUntil([this] { return st().connected == 1 && !st().busyConnect; });
    }

    // The page the user switches to: initialised and showing the images.
    void showPage(int index)
    {
        frontEnd.currentPage = index;
        frontEnd.showCurrentPage();
    }

    // A chunk arriving from the line, as the serial kit hands it over.
    void receive(const QByteArray &bytes)
    {
        engine().onRxChunk(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
    }

    // Every request written on the line, in order.
    const QList<QByteArray> &frames() const { return line->writtenFrames(); }
    // The start register of every request on the line, in order.
    QList<int> startsOnLine() const
    {
        QList<int> starts;
        for (const QByteArray &f : frames())
            starts.append((std::uint8_t(f[2]) << 8) | std::uint8_t(f[3]));
        return starts;
    }

    bool logged(const QString &text) const { return logLines.contains(text); }
    bool loggedStartingWith(const QString &start) const
    {
        return std::any_of(logLines.begin(), logLines.end(), [&](const QString &l) { return l.startsWith(start); });
    }
    QStringList boxTexts() const { return ui.texts(); }

    QTemporaryDir tempDir;
    tk::ScriptedUi ui;
    std::unique_ptr<sim::Curtain> simCurtain; // outlives the session and its line
    sim::SimBackend *line = nullptr;          // owned by the session's serial port
    TestFrontEnd frontEnd;
    std::unique_ptr<CurtainSession> session;
    QStringList logLines;
};
