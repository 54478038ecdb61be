// kestra-cli's one-shot reads against kestra-sim at 19200 baud, beside an
// independent libmodbus program that opens the port and reads the same
// blocks once (bench/anchors/modbus_read_blocks.c) and mbpoll reading one
// block: each timed from the process's start to its exit, in one run, the
// min / median / max of a few runs.
// Aim: kestra-cli ≤ 1.5× the libmodbus program for `read measurement`
// (three blocks) and `read version` (two).
//
//   bench_cli_one_shot [PROGRAM_DIR] [--runs N]
//
// Not a Google Benchmark: it prints one table. An anchor that is not there
// (libmodbus or mbpoll not installed) prints no row.

#include "SimProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBaud = 19200;
constexpr int kAddress = 65; // kestra-sim's

struct Simulator : SimProcess {
    bool start(const QString &programDir)
    {
        return SimProcess::start(programDir, {QStringLiteral("--baud"), QString::number(kBaud)});
    }
};

struct Timing {
    double min = 0, median = 0, max = 0;
    int exitCode = 0;
};

Timing timed(const QString &program, const QStringList &args, int runs)
{
    std::vector<double> seconds;
    Timing timing;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(program, args);
        if (!process.waitForFinished(60'000)) {
            process.kill();
            process.waitForFinished();
        }
        seconds.push_back(clock.nsecsElapsed() / 1e9);
        timing.exitCode =
            std::max(timing.exitCode, process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1);
    }
    std::sort(seconds.begin(), seconds.end());
    timing.min = seconds.front();
    timing.median = seconds[seconds.size() / 2];
    timing.max = seconds.back();
    return timing;
}

void row(const char *what, const Timing &t, double anchorMedian)
{
    std::printf("%-44s %8.3f %8.3f %8.3f %5d", what, t.min, t.median, t.max, t.exitCode);
    if (anchorMedian > 0)
        std::printf(" %7.2f", t.median / anchorMedian);
    std::printf("\n");
    std::fflush(stdout);
}

// Each command with the blocks it shows, as FUNCTION:START:COUNT.
struct Case {
    const char *section;
    QStringList blocks;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString programDir = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    int runs = 9;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (!args[i].startsWith(QStringLiteral("--")))
            programDir = args[i];
    }
    const QString cli = programDir + QStringLiteral("/kestra-cli");
    const QString anchor = QCoreApplication::applicationDirPath() + QStringLiteral("/anchor_modbus_read_blocks");
    const QString mbpoll = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Setting/Log"));

    Simulator sim;
    if (!sim.start(programDir)) {
        std::fprintf(stderr, "bench_cli_one_shot: kestra-sim did not start\n");
        return 1;
    }
    const Case cases[] = {
        {"measurement", {QStringLiteral("3:0x3000:56"), QStringLiteral("4:0x4100:22"), QStringLiteral("4:0x4000:44")}},
        {"version", {QStringLiteral("4:0x4200:14"), QStringLiteral("4:0x4300:7")}},
    };
    std::printf("%d runs each at %d baud on kestra-sim's pseudo-terminal; seconds from start to exit\n", runs, kBaud);
    std::printf("%-44s %8s %8s %8s %5s %7s\n", "program", "min", "median", "max", "exit", "ratio");
    for (const Case &c : cases) {
        double anchorMedian = 0;
        if (QFileInfo(anchor).isExecutable()) {
            const Timing t = timed(
                anchor, QStringList{sim.device, QString::number(kBaud), QString::number(kAddress)} + c.blocks, runs);
            anchorMedian = t.median;
            const QByteArray what = QStringLiteral("libmodbus, the %1 blocks once").arg(c.section).toUtf8();
            row(what.constData(), t, 0);
        }
        const Timing t =
            timed(cli,
                  {QStringLiteral("read"), QString::fromLatin1(c.section), QStringLiteral("--baud"),
                   QString::number(kBaud), QStringLiteral("--port"), sim.device, QStringLiteral("--home"), home.path()},
                  runs);
        const QByteArray what = QStringLiteral("kestra-cli read %1").arg(c.section).toUtf8();
        row(what.constData(), t, anchorMedian);
    }
    if (!mbpoll.isEmpty()) {
        // One block of 14 input registers (mbpoll counts registers from 1).
        const Timing t =
            timed(mbpoll,
                  {QStringLiteral("-m"), QStringLiteral("rtu"), QStringLiteral("-a"), QString::number(kAddress),
                   QStringLiteral("-b"), QString::number(kBaud), QStringLiteral("-P"), QStringLiteral("none"),
                   QStringLiteral("-t"), QStringLiteral("3"), QStringLiteral("-r"), QString::number(0x4200 + 1),
                   QStringLiteral("-c"), QStringLiteral("14"), QStringLiteral("-1"), sim.device},
                  runs);
        row("mbpoll, one block (0x4200, 14 registers)", t, 0);
    }
    return 0;
}
