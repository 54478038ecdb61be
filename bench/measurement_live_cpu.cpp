// The program's CPU use while the measurement page polls the demo curtain
// live (a refresh and a repaint of the page after every reply). Runs the
// real program on the offscreen platform with a script that connects,
// starts sampling and stays live for a while, and reads the process's CPU
// time from /proc over a window in the middle of the live polling.
// Aim: under 3 % of one core polling by slots, under 5 % in fast refresh
// (about ten pictures a second), and under 8 % in fast refresh with both
// windows of the 视图 menu open (the bus monitor listing every frame, the
// trend charting and recording every reply to a CSV file). The demo curtain
// runs inside the program, so its share is included.

#include <benchmark/benchmark.h>

#include "ProcessCpu.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace std::chrono_literals;

std::string programPath()
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "kestra").string();
}

// Starts the program with the script; -1 when it cannot be started.
pid_t start(const std::string &program, const std::string &script, bool fast)
{
    std::vector<std::string> args = {program,    "--demo", "--live-refresh", fast ? "fast" : "standard",
                                     "--script", script};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// state.range(0): 0 connected and idle (for scale), 1 sampling by slots,
// 2 sampling in fast refresh, 3 sampling in fast refresh with the bus
// monitor and the trend open and the trend recording.
void BM_ProgramCpuWhileConnected(benchmark::State &state)
{
    const bool sampling = state.range(0) >= 1;
    const bool fast = state.range(0) >= 2;
    const bool windows = state.range(0) == 3;
    const std::string csv =
        std::filesystem::temp_directory_path() / ("kestra-bench-trend-" + std::to_string(getpid()) + ".csv");
    const std::string script = std::string("wait:1500;click:1049;wait:3000;") +
                               (windows ? "menu:32780;menu:32781;" : "") + (sampling ? "click:1/1007;" : "") +
                               (windows ? "wait:300;trend-record:" + csv + ";" : "") + "wait:25000;quit";
    const auto window = 15s;
    double percent = 0;
    for (auto _ : state) {
        const pid_t pid = start(programPath(), script, fast);
        if (pid < 0) {
            state.SkipWithError("the program could not be started");
            return;
        }
        std::this_thread::sleep_for(8s); // connected, and live polling for a few seconds
        const double before = processCpuSeconds(pid);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(window);
        const double used = processCpuSeconds(pid) - before;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        percent = 100.0 * used / elapsed;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (windows) {
        std::error_code ignored;
        state.counters["trend_csv_bytes"] = double(std::filesystem::file_size(csv, ignored));
        std::filesystem::remove(csv, ignored);
    }
    state.counters["cpu_percent_of_one_core"] = percent;
}
BENCHMARK(BM_ProgramCpuWhileConnected)
    ->ArgName("sampling")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
