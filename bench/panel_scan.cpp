// What the port list costs while disconnected: the panel looks at the ports
// on every tick, and with nothing plugged in or out that look must stay a
// small part of a tick (8 ms). Listing the system's ports in full is
// measured too, for comparison: it is what every tick would cost without the
// change detection.

#include "link/unix/DevPortLister.h"
#include "toolkit/ScriptedUi.h"
#include "window/AppOptions.h"
#include "window/CKESTRADlg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A main window on the system's own port list, in a fresh program folder.
struct Program {
    explicit Program(QStringList extraPorts = {})
    {
        QDir(dir.path()).mkpath(QStringLiteral("Setting/Log"));
        AppOptions options;
        options.exeDir = dir.path();
        options.extraPorts = std::move(extraPorts);
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->onInitDialog();
    }

    QTemporaryDir dir;
    tk::ScriptedUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
};

void BM_ScanPortsNothingChanged(benchmark::State &state)
{
    Program program;
    ConnectionPanel &panel = program.dlg->panel();
    for (auto _ : state)
        panel.ScanPorts();
}
BENCHMARK(BM_ScanPortsNothingChanged);

// A --port path (a simulator's pseudo-terminal) is looked for on every tick.
void BM_ScanPortsNothingChangedOneExtraPath(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString extra = dir.filePath(QStringLiteral("sim0"));
    QFile(extra).open(QIODevice::WriteOnly);
    Program program({extra});
    ConnectionPanel &panel = program.dlg->panel();
    for (auto _ : state)
        panel.ScanPorts();
}
BENCHMARK(BM_ScanPortsNothingChangedOneExtraPath);

// A whole idle tick while disconnected, the port scan included.
void BM_DisconnectedIdleTick(benchmark::State &state)
{
    Program program;
    for (auto _ : state)
        program.dlg->OnTimer();
}
BENCHMARK(BM_DisconnectedIdleTick);

void BM_ListSystemPortsInFull(benchmark::State &state)
{
    DevPortLister lister;
    for (auto _ : state)
        benchmark::DoNotOptimize(lister.list());
}
BENCHMARK(BM_ListSystemPortsInFull)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
