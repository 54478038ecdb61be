// The auto-address search's worst case: kestra-sim at address 247 and
// 38400 baud on its pseudo-terminal, `kestra-cli find --baud 9600`, on a
// clean line and behind a 16 ms latency timer, each with nothing kept for
// the line and after `kestra-cli doctor --apply`. Beside each figure the
// line-bound time of the same probes, from the daily log: every probe's
// request at its baud rate, the curtain's reply delay, then the first
// character of an answer (a silent address) or the whole answer, and the
// inter-frame gap.
// Aim: ≤ 1.3× the line-bound time on the clean line, ≤ 12 s after the line
// check, and the curtain found behind the latency timer.
//
//   bench_search_worst_case [PROGRAM_DIR] [--runs N]
//
// Not a Google Benchmark: it prints one table.

#include "SimProcess.h"

#include "link/LineTiming.h"
#include "setting/Gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The success test in timedFinds spells this address and the baud rate out as text, so a change
// here has to be made there too, or every run is reported as not found.
constexpr int kAddress = 247;
constexpr int kBaud = 38400;
constexpr int kResponseDelayMs = 4; // kestra-sim's, passed to it
constexpr int kBits = 10;           // no parity

// Hides the base class's start so that the simulator gets the same reply delay that lineMinimumUs
// counts with; the scenario's fault options follow the fixed ones.
struct Simulator : SimProcess {
    bool start(const QString &programDir, const QStringList &faults)
    {
        return SimProcess::start(programDir,
                                 QStringList{"--address", QString::number(kAddress), "--baud", QString::number(kBaud),
                                             "--response-delay", QString::number(kResponseDelayMs)} +
                                     faults);
    }
};

// What the daily log says of the last search: its probes at each rate.
struct Probes {
    // The totals for the probes sent at one baud rate, filled in by readProbes.
    struct AtRate {
        int probes = 0;
        double lineBoundUs = 0;
        double firstMs = 0, lastMs = 0; // the first and last probe's time of day
    };
    std::map<int, AtRate> byRate;
    double lineBoundS() const
    {
        double us = 0;
        for (const auto &[rate, at] : byRate)
            us += at.lineBoundUs;
        return us / 1e6;
    }
};

// The least time one probe can take on the wire. An answer of 0 bytes stands for silence and still
// counts as one character, the earliest sign of an answer. At 9600 baud an 8-byte request takes
// about 8.3 ms, the delay 4 ms and that character about 1 ms: some 13.4 ms before the gap is
// added.
double lineMinimumUs(int baud, int requestBytes, int answerBytes)
{
    return double(modbus::characterTimeUs(baud, kBits, requestBytes)) + 1000.0 * kResponseDelayMs +
           double(modbus::characterTimeUs(baud, kBits, std::max(1, answerBytes))) +
           modbus::interFrameGapUs(baud, kBits);
}

// Walks the log as a small state machine: a sent line opens a probe, and a received line, the next
// sent line or the end of the log closes it. Without a readable log the result is empty and its
// bound 0.
Probes readProbes(const QString &home)
{
    Probes probes;
    const QStringList logs = QDir(home + QStringLiteral("/Setting/Log")).entryList({QStringLiteral("*.txt")});
    if (logs.isEmpty())
        return probes;
    QFile file(home + QStringLiteral("/Setting/Log/") + logs.last());
    if (!file.open(QIODevice::ReadOnly))
        return probes;
    const QStringList lines = fromGbk(file.readAll()).split(QStringLiteral("\r\n"));
    qsizetype start = 0;
    // Every run of a scenario logs to the same folder, so the last start line wins and earlier
    // searches are left out. If there is none, the whole log is read.
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (lines[k].contains(QStringLiteral("开始自动寻找地址")))
            start = k;
    static const QRegularExpression stamp(QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d)-(\\d\\d\\d) (.*)$"));
    // The rate timedFinds asks for, valid until the log announces another.
    int baud = 9600;
    // The length of the probe still waiting for an answer; 0 means none is open.
    int request = 0;
    // Stays valid while rates are added, because std::map never moves its entries.
    Probes::AtRate *at = nullptr;
    for (qsizetype k = start; k < lines.size(); ++k) {
        const QRegularExpressionMatch m = stamp.match(lines[k]);
        if (!m.hasMatch())
            continue;
        // Milliseconds since midnight: 01-02-03-004 becomes 3723004.
        const double ms = ((m.captured(1).toInt() * 60 + m.captured(2).toInt()) * 60 + m.captured(3).toInt()) * 1000.0 +
                          m.captured(4).toInt();
        const QString text = m.captured(5);
        // Counts the space-separated bytes after the first colon.
        const auto bytesIn = [&] {
            return int(text.section(QLatin1Char(':'), 1).split(' ', Qt::SkipEmptyParts).size());
        };
        if (text.startsWith(QStringLiteral("新波特率为：")))
            baud = text.mid(6).toInt();
        if (text.startsWith(QStringLiteral("发送数据"))) {
            // A probe still open at the next send got no answer, so it is settled as silent before
            // `at` moves on.
            if (at && request > 0)
                at->lineBoundUs += lineMinimumUs(baud, request, 0);
            at = &probes.byRate[baud];
            if (at->probes++ == 0)
                at->firstMs = ms;
            at->lastMs = ms;
            request = bytesIn();
        } else if (text.startsWith(QStringLiteral("接收数据")) && at && request > 0) {
            at->lineBoundUs += lineMinimumUs(baud, request, bytesIn());
            // Closes the probe, so that a further received line does not count it twice.
            request = 0;
        }
    }
    // No send follows the last probe, so a silent one is settled here.
    if (at && request > 0)
        at->lineBoundUs += lineMinimumUs(baud, request, 0);
    return probes;
}

struct Timing {
    double min = 0, median = 0, max = 0;
    bool allFound = true;
};

// Times whole processes, start-up included. `runs` must be at least 1, since the minimum and
// maximum are taken from a list that may not be empty; main sees to that.
Timing timedFinds(const QString &cli, const QStringList &common, int runs)
{
    std::vector<double> seconds;
    Timing timing;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(cli, common + QStringList{"find", "--baud", "9600"});
        // A run that exceeds two minutes is killed, and its time still enters the figures.
        if (!process.waitForFinished(120'000))
            process.kill();
        seconds.push_back(clock.nsecsElapsed() / 1e9);
        timing.allFound = timing.allFound && process.exitCode() == 0 &&
                          process.readAllStandardOutput().contains(QByteArrayLiteral("address 247, 38400 baud"));
    }
    std::sort(seconds.begin(), seconds.end());
    timing.min = seconds.front();
    // With an even number of runs this is the upper of the middle two: the third smallest of four.
    timing.median = seconds[seconds.size() / 2];
    timing.max = seconds.back();
    return timing;
}

// Each scenario has its own simulator and home folder, so nothing the doctor keeps reaches another
// scenario.
void scenario(const QString &programDir, const char *what, const QStringList &faults, bool checkedFirst, int runs)
{
    Simulator sim;
    if (!sim.start(programDir, faults)) {
        std::printf("%-44s kestra-sim did not start\n", what);
        return;
    }
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Setting/Log"));
    const QString cli = programDir + QStringLiteral("/kestra-cli");
    const QStringList common{"--home", home.path(), "--port", sim.device};
    QString kept = QStringLiteral("-");
    if (checkedFirst) {
        QProcess doctor;
        doctor.start(cli, common + QStringList{"--address", QString::number(kAddress), "--baud", QString::number(kBaud),
                                               "doctor", "--apply"});
        doctor.waitForFinished(60'000);
        static const QRegularExpression window(QStringLiteral("probe window (\\d+) ms"));
        // Both output streams are searched; if neither names a window, the column stays blank
        // instead of showing a dash.
        kept =
            window.match(QString::fromUtf8(doctor.readAllStandardError() + doctor.readAllStandardOutput())).captured(1);
    }
    const Timing t = timedFinds(cli, common, runs);
    // Reads the last run's probes only, while the ratio below divides the median of all runs by
    // their bound.
    const Probes probes = readProbes(home.path());
    const double bound = probes.lineBoundS();
    std::printf("%-44s %6s %7.2f %7.2f %7.2f %6s %7.2f %6.2f\n", what, qPrintable(kept), t.min, t.median, t.max,
                t.allFound ? "yes" : "NO", bound, bound > 0 ? t.median / bound : 0.0);
    for (const auto &[rate, at] : probes.byRate) {
        // N probes span N - 1 intervals: 101 probes sent over 3000 ms make 30 ms each. A single
        // probe has no interval and shows 0.
        const double perProbeMs = at.probes > 1 ? (at.lastMs - at.firstMs) / (at.probes - 1) : 0;
        std::printf("    %5d baud: %3d probes, %5.1f ms a probe (last run), line minimum %4.1f ms\n", rate, at.probes,
                    perProbeMs, lineMinimumUs(rate, 8, 0) / 1000.0);
    }
    // Shows each scenario's rows as soon as they are done, even when the output goes to a pipe or
    // file.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // By default the programs are looked for one folder above this one's own.
    QString programDir = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    int runs = 3;
    for (int i = 0; i < args.size(); ++i) {
        // A count of 0 or one that is not a number becomes 1; `--runs` without a value is ignored,
        // as are unknown options.
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (!args[i].startsWith(QStringLiteral("--")))
            programDir = args[i];
    }
    std::printf("kestra-sim at %d / %d baud (reply delay %d ms) on its pseudo-terminal, kestra-cli find from 9600; "
                "%d runs each, seconds\n",
                kAddress, kBaud, kResponseDelayMs, runs);
    // The column widths match those of the rows scenario prints.
    std::printf("%-44s %6s %7s %7s %7s %6s %7s %6s\n", "line", "kept", "min", "median", "max", "found", "bound",
                "ratio");
    const QStringList latency{"--adapter-latency", "16"};
    scenario(programDir, "clean line, nothing kept", {}, false, runs);
    scenario(programDir, "clean line, after doctor --apply", {}, true, runs);
    scenario(programDir, "16 ms latency timer, nothing kept", latency, false, runs);
    scenario(programDir, "16 ms latency timer, after doctor --apply", latency, true, runs);
    return 0;
}
