#pragma once

// A recording made the way the program makes one, from the simulated
// curtain: a window on a line with a recorder listening connects, samples a
// while and stops. Its clock moves `msPerTick` a tick; at 0 every record is
// at time 0, and a replay answers at once.

#include "app/serial_fakes.h"
#include "pages/measurement/MeasurementIds.h"
#include "record/SessionLine.h"
#include "record/SessionRecorder.h"
#include "sim/SimBackend.h"
#include "toolkit/ScriptedUi.h"
#include "window/AppOptions.h"
#include "window/CKESTRADlg.h"

#include <QDir>
#include <QString>

#include <functional>
#include <memory>

// A window as the program makes it: its session's line records and replays.
struct SessionWindow {
    SessionWindow(tk::UiServices &ui, const QString &exeDir, std::unique_ptr<serial::SerialBackend> live,
                  const QString &listed, const QString &extra = QString())
    {
        AppOptions options;
        options.exeDir = exeDir;
        options.backend = std::move(live);
        options.portLister = std::make_unique<FixedPortLister>(QStringList{listed});
        if (!extra.isEmpty())
            options.extraPorts << extra;
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        line = &dlg->session().line();
        dlg->onInitDialog();
    }
    record::SessionLine *line;
    std::unique_ptr<CKESTRADlg> dlg;
};

inline bool tickUntil(const std::function<bool()> &done, const std::function<void()> &tick, int limit = 3000)
{
    for (int i = 0; i < limit && !done(); ++i)
        tick();
    return done();
}

// Records `sampleTicks` ticks of sampling from a curtain of `beams` beams
// into `file`, and leaves the curtain's images in `recorded` (when given).
// The recording holds the connect, as kestra-cli watch --record makes it;
// or, as the window makes it (its recording begins once connected), only
// what comes after.
enum class Recorded { FromTheConnect, OnceConnected };
inline bool recordSimulatedSession(const QString &exeDir, const QString &file, int beams, int sampleTicks,
                                   SharedState *recorded = nullptr, int msPerTick = 0,
                                   Recorded from = Recorded::FromTheConnect)
{
    QDir().mkpath(exeDir + QStringLiteral("/Setting/Log"));
    sim::CurtainSettings settings;
    settings.beamCount = beams;
    sim::Curtain curtain(settings);
    auto backend = std::make_unique<sim::SimBackend>(&curtain);
    sim::SimBackend *simLine = backend.get();
    tk::ScriptedUi ui;
    SessionWindow window(ui, exeDir, std::move(backend), simLine->portName());
    CKESTRADlg &dlg = *window.dlg;
    SharedState &st = dlg.state();
    std::int64_t nowMs = 0;
    record::SessionRecorder recorder([&] { return nowMs; }, [] { return 1'800'000'000'000; });
    if (from == Recorded::FromTheConnect) {
        window.line->setTap(&recorder);
        recorder.begin();
    }
    auto tick = [&] { simLine->tick(), dlg.OnTimer(), nowMs += msPerTick; };
    dlg.userClick(IDC_CONNECT);
    if (!tickUntil([&] { return st.connected == 1 && !st.busyConnect; }, tick))
        return false;
    if (!recorder.start(file, record::SessionRecorder::headerFor(st, {simLine->portName(), 19200, 'n', 65}), {}))
        return false;
    window.line->setTap(&recorder);
    dlg.page1().userClick(meas::IDC_SAMPLING);
    if (!tickUntil([&] { return st.busyLivePoll != 0; }, tick))
        return false;
    for (int i = 0; i < sampleTicks; ++i)
        tick();
    dlg.page1().userClick(meas::IDC_SAMPLING);
    const bool stopped = tickUntil([&] { return !st.busySampling; }, tick);
    window.line->setTap(nullptr);
    recorder.stop();
    if (recorded)
        *recorded = st;
    return stopped && ui.boxes.empty();
}
