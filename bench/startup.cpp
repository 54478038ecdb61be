// Start to a painted window and quit, and the peak memory, beside a bare
// Qt Widgets window (bench/anchors/bare_window.cpp) in the same run.
//
// Runs the real program (build/kestra) on the offscreen platform with
// `--script quit`: the libraries loaded, the window built, shown and
// painted once, then the program ends. The port list is read just after
// the first paint, after a script's first step, so a script that only quits
// ends without it (what a user waits for is the painted window).
//
// Not a Google Benchmark: it prints one table. Usage: bench_startup [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct Run {
    double seconds = -1;
    long peakKb = 0;
};

// One start of `program`; a negative time when it could not be run.
Run runOnce(const std::vector<std::string> &command)
{
    std::vector<std::string> args = command;
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // What the programs print goes nowhere: a terminal would be timed too.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {took.count(), usage.ru_maxrss};
}

struct Figure {
    std::vector<double> seconds;
    long peakKb = 0;
    double median() const
    {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};

void row(const char *what, const Figure &f, double anchorMedian)
{
    const auto [low, high] = std::minmax_element(f.seconds.begin(), f.seconds.end());
    std::printf("%-28s %8.4f %8.4f %8.4f %9.1f", what, *low, f.median(), *high, double(f.peakKb) / 1024.0);
    if (anchorMedian > 0)
        std::printf(" %7.2f", f.median() / anchorMedian);
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::vector<std::string> kestra = {(here.parent_path() / "kestra").string(), "--script", "quit"};
    const std::vector<std::string> bare = {(here / "anchor_bare_window").string()};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // Warm starts: the libraries and fonts in the page cache.
    for (int i = 0; i < 3; ++i)
        if (runOnce(kestra).seconds < 0 || runOnce(bare).seconds < 0) {
            std::fprintf(stderr, "bench_startup: %s or %s could not be run\n", kestra[0].c_str(), bare[0].c_str());
            return 1;
        }
    // Taken in turn, so that both see the same load on the machine.
    Figure window, anchor;
    for (int i = 0; i < runs; ++i) {
        for (auto [command, figure] : {std::pair{&kestra, &window}, std::pair{&bare, &anchor}}) {
            const Run run = runOnce(*command);
            figure->seconds.push_back(run.seconds);
            figure->peakKb = std::max(figure->peakKb, run.peakKb);
        }
    }
    std::printf("start to a painted window and quit, offscreen, %d runs each\n", runs);
    std::printf("%-28s %8s %8s %8s %9s %7s\n", "", "min s", "median s", "max s", "peak MiB", "ratio");
    row("bare Qt Widgets window", anchor, 0);
    row("kestra --script quit", window, anchor.median());
    return 0;
}
