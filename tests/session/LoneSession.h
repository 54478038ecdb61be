#pragma once

// A curtain session on its own, with no front end but one that keeps what
// it is told: the simulated curtain on the far end of its line, a scripted
// user interface that records every box, the log's lines. Time moves only
// through tick(): one tick of line time for the curtain, then one of the
// session, then what the event loop has (a replay's answers).

#include "session/CurtainSession.h"
#include "setting/ProgramSettings.h"
#include "sim/SimBackend.h"
#include "toolkit/ScriptedUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A replay answers from the event loop, as a serial port does: one
// application for the whole test program.
inline void coreApplication()
{
    static int argc = 1;
    static char name[] = "kestra-tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *instance = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)instance;
}

// Keeps the ends of operations, as a front end shows them.
struct KeptFrontEnd : SessionFrontEnd {
    void operationEnded(const engine::OperationOutcome &outcome) override { ended.push_back(outcome); }
    std::vector<engine::OperationOutcome> ended;
};

// The session's own Setting folder and log, and a curtain on its line (or
// another line, ticked by `lineTick`).
struct LoneSession {
    explicit LoneSession(const QString &exeDir, const sim::CurtainSettings &settings = {})
        : curtain(settings)
    {
        auto backend = std::make_unique<sim::SimBackend>(&curtain);
        line = backend.get();
        const QString port = line->portName();
        open(exeDir, std::move(backend), port);
    }
    LoneSession(const QString &exeDir, std::unique_ptr<serial::SerialBackend> backend, const QString &portName,
                std::function<void()> lineTick)
        : lineTick(std::move(lineTick))
    {
        open(exeDir, std::move(backend), portName);
    }

    SharedState &st() { return session->state(); }
    LineChoice &choice() { return session->lineChoice(); }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            if (line)
                line->tick();
            if (lineTick)
                lineTick();
            session->tick();
            QCoreApplication::processEvents();
        }
    }
    bool tickUntil(const std::function<bool()> &done, int limit = 3000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            tick();
        return done();
    }
    bool connect()
    {
        return session->startConnect() == CurtainSession::ConnectStart::Started &&
               tickUntil([this] { return !st().busyConnect; }) && st().connected == 1;
    }
    bool logged(const QString &text) const { return logLines.contains(text); }

    sim::Curtain curtain; // outlives the session's line
    tk::ScriptedUi ui;
    KeptFrontEnd frontEnd;
    sim::SimBackend *line = nullptr; // owned by the session's port; none on another line
    std::function<void()> lineTick;
    std::unique_ptr<CurtainSession> session;
    QStringList logLines;

private:
    void open(const QString &exeDir, std::unique_ptr<serial::SerialBackend> backend, const QString &portName)
    {
        coreApplication();
        QDir().mkpath(exeDir + QStringLiteral("/Setting/Log"));
        session = std::make_unique<CurtainSession>(ui, SettingLocation::besideProgramIn(exeDir), std::move(backend),
                                                   frontEnd);
        session->log().onLine = [this](const QString &text) { logLines.append(text); };
        session->openLog(ProgramSettings::load(session->settingDir()));
        session->lineChoice().load();
        // What a front end does once it has listed the ports.
        session->state().portsAvailable = 1;
        session->lineChoice().choosePort(portName);
    }
};

// Keeps every change the line choice tells, with the choice as it was then.
struct ChoiceWatcher : LineChoice::Listener {
    struct Seen {
        int parts;
        int addressIndex;
        int baudIndex;
        bool searching;
    };
    explicit ChoiceWatcher(LineChoice &choice)
        : choice(choice)
    {
        choice.addListener(this);
    }
    ~ChoiceWatcher() { choice.removeListener(this); }
    void lineChoiceChanged(int parts) override
    {
        seen.push_back({parts, choice.addressIndex(), choice.baudIndex(), choice.searching()});
    }
    LineChoice &choice;
    std::vector<Seen> seen;
};
