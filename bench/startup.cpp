// Start-up to first shown window, and the program's peak memory.
//
// Runs the real program (build/kestra) on the offscreen platform with a
// script that quits as soon as the window has been shown, and reads the
// child's peak resident size from the kernel.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

std::string programPath()
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "kestra").string();
}

// One start of the program; returns its peak resident memory in kB.
long runOnce(const std::string &program)
{
    std::vector<std::string> args = {program, "--script", "quit"};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

void BM_StartupToFirstWindow(benchmark::State &state)
{
    const std::string program = programPath();
    long peak = 0;
    runOnce(program); // a warm start: libraries and fonts in the page cache
    for (auto _ : state) {
        const long kb = runOnce(program);
        if (kb < 0) {
            state.SkipWithError("the program could not be started");
            return;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

} // namespace

BENCHMARK(BM_StartupToFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
