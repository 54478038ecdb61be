// A soak of live polling: the measurement page samples the simulated curtain
// for 20 minutes of real time (KESTRA_SOAK_MINUTES to change it), one tick
// every 8 ms as in the program, while 5 % of the replies are lost and 5 %
// arrive damaged. Memory must stay flat: after a minute of warm-up the
// resident size may not grow by more than 2 MB. A sampling run that times
// out is started again and counted. Not run by CI: it takes its time.
//
//   build/bench/bench_soak_live_polling

#include "link/PortLister.h"
#include "toolkit/ScriptedUi.h"
#include "window/AppOptions.h"
#include "window/CKESTRADlg.h"

#include "link/Tick.h"
#include "pages/measurement/MeasurementIds.h"
#include "sim/SimBackend.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The simulated curtain's port, the only one listed.
class SimPortLister : public serial::PortLister {
public:
    explicit SimPortLister(QString port)
        : m_port(std::move(port))
    {
    }
    bool mayHaveChanged() override { return std::exchange(m_fresh, false); }
    QStringList list() override { return {m_port}; }

private:
    QString m_port;
    bool m_fresh = true;
};

// The resident size of this process, in kB.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

double soakMinutes()
{
    const char *text = std::getenv("KESTRA_SOAK_MINUTES");
    return text ? std::atof(text) : 20.0;
}

void BM_SoakLivePolling(benchmark::State &state)
{
    constexpr long kAllowedGrowthKb = 2048;
    const auto warmUp = std::chrono::minutes(1);
    const auto duration =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::ratio<60>>(soakMinutes()));

    for (auto _ : state) {
        auto backend = std::make_unique<sim::SimBackend>();
        sim::SimBackend &line = *backend;
        sim::FaultPlan &faults = line.curtain().faults();
        faults.seed = 15;
        faults.drop.probability = 0.05;
        faults.corruptCrc.probability = 0.05;
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Setting/Log"));
        tk::ScriptedUi ui;
        AppOptions options;
        options.exeDir = dir.path();
        options.portLister = std::make_unique<SimPortLister>(line.portName());
        options.backend = std::move(backend);
        CKESTRADlg dlg(ui, std::move(options));
        dlg.onInitDialog();
        SharedState &st = dlg.state();
        dlg.userClick(IDC_CONNECT);

        long baselineKb = -1, peakGrowthKb = 0;
        int restarts = -1;
        std::int64_t liveReplies = 0;
        const Clock::time_point start = Clock::now();
        Clock::time_point nextTick = start, nextSample = start + warmUp;
        while (Clock::now() - start < duration) {
            std::this_thread::sleep_until(nextTick);
            nextTick += std::chrono::milliseconds(kTickIntervalMs);
            line.tick();
            const std::int64_t before = st.RxFrameCount;
            dlg.OnTimer();
            if (st.busyLivePoll)
                liveReplies += st.RxFrameCount - before;
            // Sampling starts once connected, and again after a time-out.
            if (st.connected && !st.busySampling) {
                dlg.userTab(IDC_TABS, 0);
                dlg.page1().userClick(meas::IDC_SAMPLING);
                ++restarts;
            }
            if (Clock::now() >= nextSample) {
                nextSample += std::chrono::seconds(10);
                // The simulated line keeps every request for tests; that is
                // not the program's memory.
                line.clearWrittenFrames();
                const long kb = residentKb();
                if (baselineKb < 0)
                    baselineKb = kb;
                peakGrowthKb = std::max(peakGrowthKb, kb - baselineKb);
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["rss_start_kB"] = double(baselineKb);
        state.counters["rss_growth_kB"] = double(peakGrowthKb);
        state.counters["live_replies"] = double(liveReplies);
        state.counters["sampling_restarts"] = double(std::max(restarts, 0));
        state.counters["log_kB_per_s"] =
            double(folderBytes(dlg.settingDir() + QStringLiteral("/Log"))) / 1024.0 / seconds;
        if (baselineKb < 0)
            state.SkipWithError("the soak ended before the warm-up did");
        else if (peakGrowthKb > kAllowedGrowthKb)
            state.SkipWithError("memory grew during live polling");
        else if (liveReplies == 0)
            state.SkipWithError("live polling never ran");
    }
}
BENCHMARK(BM_SoakLivePolling)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
