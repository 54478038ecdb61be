// CPU per picture while sampling live at the fast pace, 19200 baud, 480
// beams, against kestra-sim over its pseudo-terminal: the window (offscreen)
// and kestra-cli watch, each beside a plain libmodbus master that polls the
// same two blocks back to back (bench/anchors/modbus_loop.c), all in one
// run. A picture is one Block4000 reply and its Block4100; the programs'
// pictures are counted in their daily logs, the anchor's on its output,
// and CPU time (user and system) is read from /proc over the same window
// of live polling. Aim: at most 1.5 times the libmodbus loop.
//
// Not a Google Benchmark: it prints one table and takes about a minute.
//   bench_cpu_per_picture [SECONDS]   (the window of each measurement, default 10)

#include "ProcessCpu.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kBaud = 19200;
constexpr auto kSettle = 5s;

fs::path benchFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Starts a program with its output into `output` (nothing if empty).
pid_t spawn(std::vector<std::string> args, const std::string &output = {})
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

std::string readAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How often `mark` occurs in the file.
long countIn(const fs::path &file, const std::string &mark)
{
    const std::string text = readAll(file);
    long count = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + mark.size()))
        ++count;
    return count;
}

// The day's log of a Setting folder.
fs::path dailyLog(const fs::path &settingFolder)
{
    const std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof name, "KESTRA-%Y%m%d-Log.txt", std::localtime(&now));
    return settingFolder / "Log" / name;
}

struct Figure {
    double msPerPicture = 0;
    double picturesPerSecond = 0;
    bool ok = false;
};

// CPU over `window` after the settling time, against the pictures counted
// by `pictures` over the same window.
Figure measure(pid_t pid, std::chrono::seconds window, const std::function<long()> &pictures)
{
    Figure figure;
    if (pid < 0)
        return figure;
    std::this_thread::sleep_for(kSettle);
    const double cpu0 = processCpuSeconds(pid);
    const long pictures0 = pictures();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(window);
    const double cpu = processCpuSeconds(pid) - cpu0;
    const long counted = pictures() - pictures0;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (counted > 0) {
        figure.msPerPicture = 1000.0 * cpu / double(counted);
        figure.picturesPerSecond = double(counted) / elapsed;
        figure.ok = true;
    }
    return figure;
}

// A Block4000 reply of 480 beams' curtain at address 65, as the daily log
// writes it.
const std::string kPictureInLog = ":41 04 58 ";

Figure anchor(const std::string &device, std::chrono::seconds window, const fs::path &work)
{
    const fs::path program = benchFolder() / "kestra_modbus_loop";
    if (!fs::exists(program))
        return {};
    const fs::path output = work / "anchor.csv";
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(kSettle + window).count() + 5;
    const pid_t pid = spawn({program.string(), device, std::to_string(kBaud), std::to_string(seconds)}, output);
    return measure(pid, window, [&] { return countIn(output, "\n"); });
}

Figure cliWatch(const std::string &device, std::chrono::seconds window, const fs::path &work)
{
    const fs::path home = work / "cli";
    fs::create_directories(home / "Setting" / "Log");
    const fs::path program = benchFolder().parent_path() / "kestra-cli";
    const pid_t pid = spawn({program.string(), "--home", home.string(), "--port", device, "--baud",
                             std::to_string(kBaud), "--live-refresh", "fast", "watch", "--duration", "600"},
                            (work / "cli.csv").string());
    const fs::path log = dailyLog(home / "Setting");
    return measure(pid, window, [&] { return countIn(log, kPictureInLog); });
}

// The window keeps its Setting folder beside the program.
Figure window(const std::string &device, std::chrono::seconds window)
{
    const fs::path program = benchFolder().parent_path() / "kestra";
    const pid_t pid = spawn({program.string(), "--platform", "offscreen", "--port", device, "--live-refresh", "fast",
                             "--script", "wait:300;select:1004:1;click:1049;wait:2500;click:1/1007;wait:600000;quit"});
    const fs::path log = dailyLog(program.parent_path() / "Setting");
    return measure(pid, window, [&] { return countIn(log, kPictureInLog); });
}

void row(const char *name, const Figure &kestra, const Figure &loop)
{
    if (!kestra.ok) {
        std::printf("%-28s %12s\n", name, "failed");
        return;
    }
    std::printf("%-28s %12.3f %12.3f %8.2f %14.1f %14.1f\n", name, kestra.msPerPicture, loop.msPerPicture,
                loop.ok ? kestra.msPerPicture / loop.msPerPicture : 0.0, kestra.picturesPerSecond,
                loop.picturesPerSecond);
}

// A fresh simulator for each program: the programs are stopped in the
// middle of an exchange, and each measurement starts on a quiet line.
class Simulator {
public:
    explicit Simulator(const fs::path &link)
    {
        m_pid = spawn({(benchFolder().parent_path() / "sim" / "kestra-sim").string(), "--baud", std::to_string(kBaud),
                       "--beams", "480", "--link", link.string()});
        for (int i = 0; i < 50 && !fs::exists(link); ++i)
            std::this_thread::sleep_for(100ms);
    }
    ~Simulator()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

private:
    pid_t m_pid = -1;
};

} // namespace

int main(int argc, char *argv[])
{
    const std::chrono::seconds windowLength(argc > 1 ? std::atoi(argv[1]) : 10);
    const fs::path work = fs::temp_directory_path() / ("kestra-cpu-per-picture-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path link = work / "line";
    const std::string device = link.string();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto onFreshLine = [&](const std::function<Figure()> &run) {
        Simulator sim(link);
        if (!fs::exists(link)) {
            std::fprintf(stderr, "kestra-sim did not start\n");
            return Figure{};
        }
        const Figure figure = run();
        fs::remove(link);
        return figure;
    };

    const Figure loopForWindow = onFreshLine([&] { return anchor(device, windowLength, work); });
    const Figure shown = onFreshLine([&] { return window(device, windowLength); });
    const Figure loopForCli = onFreshLine([&] { return anchor(device, windowLength, work); });
    const Figure watched = onFreshLine([&] { return cliWatch(device, windowLength, work); });
    if (!loopForWindow.ok)
        std::printf("the libmodbus loop did not run (built only where pkg-config finds libmodbus)\n");

    std::printf("CPU per picture, fast pace, %d baud, 480 beams (ms of CPU a picture)\n", kBaud);
    std::printf("%-28s %12s %12s %8s %14s %14s\n", "figure", "KESTRA", "libmodbus", "ratio", "KESTRA pict/s",
                "anchor pict/s");
    row("window (offscreen)", shown, loopForWindow);
    row("kestra-cli watch", watched, loopForCli);
    if (!shown.ok || !watched.ok || !loopForWindow.ok || !loopForCli.ok) {
        std::printf("what the programs wrote is kept in %s\n", work.c_str());
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return 0;
}
