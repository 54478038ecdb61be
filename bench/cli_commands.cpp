// Whole kestra-cli commands against kestra-sim on its pseudo-terminal, timed
// from the process's start to its exit (the median of a few runs):
// `read measurement` at 19200 baud, the search's worst case (the curtain at
// address 247 and 38400 baud, the search starting at 9600) and a line with
// no curtain at all, at kestra-cli's own pace (fast) and at the window's
// (--live-refresh standard, once: it takes minutes).
// Aim: read ≤ 0.5 s; at the fast pace a search that finds the curtain
// ≤ 30 s, one that finds none ≤ 80 s (it goes round every rate three times,
// so that an answer a noisy line lost is asked for again).
//
//   bench_cli_commands [PROGRAM_DIR] [--standard]
//
// Not a Google Benchmark: it prints one table.

#include "SimProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Simulator = SimProcess;

// Seconds from start to exit, and the exit code.
std::pair<double, int> timed(const QString &program, const QStringList &args)
{
    QProcess run;
    QElapsedTimer clock;
    clock.start();
    run.start(program, args);
    if (!run.waitForFinished(600'000)) {
        run.kill();
        run.waitForFinished();
        return {-1, -1};
    }
    return {clock.nsecsElapsed() / 1e9, run.exitCode()};
}

void row(const char *what, const char *pace, const std::vector<double> &seconds, int exitCode)
{
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-34s %-9s %5zu %10.3f %10.3f %6d\n", what, pace, sorted.size(), sorted[sorted.size() / 2],
                sorted.back(), exitCode);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool standardToo = args.contains(QStringLiteral("--standard"));
    QString programDir = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    for (const QString &arg : args)
        if (!arg.startsWith(QStringLiteral("--")))
            programDir = arg;
    const QString cli = programDir + QStringLiteral("/kestra-cli");
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Setting/Log"));
    const QStringList common{QStringLiteral("--home"), home.path()};

    std::printf("%-34s %-9s %5s %10s %10s %6s\n", "command", "pace", "runs", "median s", "max s", "exit");
    std::vector<QString> paces{QStringLiteral("fast")};
    if (standardToo)
        paces.push_back(QStringLiteral("standard"));
    for (const QString &pace : paces) {
        const QStringList paceArgs{QStringLiteral("--live-refresh"), pace};
        const QByteArray paceName = pace.toUtf8();
        {
            Simulator sim;
            if (!sim.start(programDir, {}))
                return 1;
            std::vector<double> seconds;
            int code = 0;
            for (int run = 0; run < 5; ++run) {
                const auto [s, c] = timed(cli, QStringList{QStringLiteral("read"), QStringLiteral("measurement"),
                                                           QStringLiteral("--baud"), QStringLiteral("19200"),
                                                           QStringLiteral("--port"), sim.device} +
                                                   common + paceArgs);
                seconds.push_back(s);
                code = c;
            }
            row("read measurement, 19200 baud", paceName.constData(), seconds, code);
        }
        const struct {
            const char *what;
            QStringList simArgs;
        } searches[] = {
            {"find: 247 at 38400, from 9600",
             {QStringLiteral("--address"), QStringLiteral("247"), QStringLiteral("--baud"), QStringLiteral("38400")}},
            {"find: no curtain, from 9600", {QStringLiteral("--silent")}},
        };
        for (const auto &search : searches) {
            Simulator sim;
            if (!sim.start(programDir, search.simArgs))
                return 1;
            const auto [s, c] = timed(cli, QStringList{QStringLiteral("find"), QStringLiteral("--baud"),
                                                       QStringLiteral("9600"), QStringLiteral("--port"), sim.device} +
                                               common + paceArgs);
            row(search.what, paceName.constData(), {s}, c);
        }
    }
    return 0;
}
