// The program's CPU over 20 s while nothing happens: disconnected and idle,
// and connected to kestra-sim and idle; each beside a bare Qt event loop
// with no timer at all (this program started again with --bare). Runs the
// real program on the offscreen platform and reads CPU time from /proc.
// Aim: indistinguishable from the bare loop, well under 0.2 % of a core.
//
// Not a Google Benchmark: it prints one table and takes about 70 s.

#include "resources/gui/Pictures.h"
#include "toolkit/qt/PictureSource.h"

#include <QApplication>
#include <QProcess>

#include "ProcessCpu.h"

#include <chrono>
#include <cstdio>
#include <cstring>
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

constexpr auto kSettle = 4s;
constexpr auto kWindow = 20s;

std::filesystem::path buildFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

pid_t spawn(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Percent of one core over the window, after the process has settled.
double idlePercent(std::vector<std::string> args)
{
    const pid_t pid = spawn(std::move(args));
    if (pid < 0)
        return -1;
    std::this_thread::sleep_for(kSettle);
    const double before = processCpuSeconds(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    const double used = processCpuSeconds(pid) - before;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 100.0 * used / elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        QApplication app(argc, argv);
        tk::setPictureSource({&kestraBitmap, &kestraAppIcon});
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    QProcess sim;
    sim.start(QString::fromStdString((buildFolder() / "sim" / "kestra-sim").string()), {});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "kestra-sim did not start\n");
        return 1;
    }
    const std::string device = QString::fromUtf8(sim.readLine()).trimmed().toStdString();
    const std::string program = (buildFolder() / "kestra").string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

    const double bare = idlePercent({self, "--bare"});
    const double disconnected = idlePercent({program, "--port", device});
    const double connected = idlePercent({program, "--port", device, "--script", "wait:500;click:1049"});

    std::printf("%-26s %14s %18s\n", "state", "% of one core", "ratio to bare loop");
    std::printf("%-26s %14.3f %18s\n", "bare Qt event loop", bare, "1");
    std::printf("%-26s %14.3f %18.2f\n", "disconnected, idle", disconnected, bare > 0 ? disconnected / bare : 0.0);
    std::printf("%-26s %14.3f %18.2f\n", "connected, idle", connected, bare > 0 ? connected / bare : 0.0);
    sim.terminate();
    sim.waitForFinished(3000);
    return 0;
}
