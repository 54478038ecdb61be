// The silence before every request, timed where the bytes arrive: kestra-sim
// runs under strace, and for each request the simulator reads, the time since
// the last byte it wrote is the gap the master left (the pseudo-terminal
// hands the master's bytes over at once). Both front ends, both paces, at
// 9600, 19200 and 38400 baud: kestra-cli watch, and the window (the real
// program, offscreen, driven by --script) connecting, reading everything and
// sampling. For the window also the connect and the read-all as a ratio to
// the wire: their time on the line (the requests' line time added, which a
// pseudo-terminal does not spend) over what the frames, the curtain's
// response delay and the gaps need.
//
//   bench_line_gap [PROGRAM_DIR]   (default: the build this program is in)
//
// Aim: no gap shorter than 3.5 characters; connect and read-all at the fast
// pace no more than 1.5 times the wire. Not a Google Benchmark: it prints one
// table and takes a few minutes.

#include "link/LineTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int kResponseDelayMs = 4; // kestra-sim's default

struct Event {
    double time;
    bool isRead; // the simulator read a request; else it wrote reply bytes
    int bytes;
};

// strace -f -ttt lines: "PID SECONDS read(FD, "...", 512) = N".
std::vector<Event> lineEvents(const QString &traceFile)
{
    QFile file(traceFile);
    std::vector<Event> events;
    if (!file.open(QIODevice::ReadOnly))
        return events;
    static const QRegularExpression call(QString::fromLatin1(
        R"re(^\d+\s+([\d.]+)\s+(read|write)\((\d+), "((?:[^"\\]|\\.)*)"(?:\.\.\.)?, \d+\) = (\d+))re"));
    std::optional<int> lineFd;
    while (!file.atEnd()) {
        const QString text = QString::fromLatin1(file.readLine());
        const QRegularExpressionMatch m = call.match(text);
        if (!m.hasMatch() || m.captured(5).toInt() <= 0)
            continue;
        const bool isRead = m.captured(2) == QLatin1String("read");
        const int fd = m.captured(3).toInt();
        // The line is the descriptor a request first arrives on: address
        // 65 ('A'), then a function the program sends (in octal, with
        // leading zeros where a digit follows).
        if (!lineFd && isRead &&
            QRegularExpression(QString::fromLatin1(R"re(^A\\0*(3|4|20))re")).match(m.captured(4)).hasMatch())
            lineFd = fd;
        if (lineFd && fd == *lineFd)
            events.push_back({m.captured(1).toDouble(), isRead, m.captured(5).toInt()});
    }
    return events;
}

struct Gaps {
    std::vector<double> ms; // before each request that followed a reply
};

Gaps gapsBeforeRequests(const std::vector<Event> &events)
{
    Gaps gaps;
    std::optional<double> lastWrite;
    bool replySinceRequest = false;
    for (const Event &e : events) {
        if (!e.isRead) {
            lastWrite = e.time;
            replySinceRequest = true;
        } else if (replySinceRequest && lastWrite) {
            gaps.ms.push_back((e.time - *lastWrite) * 1000.0);
            replySinceRequest = false;
        }
    }
    return gaps;
}

// Seven exchanges from the `first` request on: their time on the line, the
// requests' line time added, over what the wire needs for them.
double sequenceRatio(const std::vector<Event> &events, std::size_t first, int baud)
{
    std::vector<std::size_t> requests;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].isRead && (i == 0 || !events[i - 1].isRead))
            requests.push_back(i);
    if (requests.size() < first + 8)
        return 0;
    const double start = events[requests[first]].time;
    const std::size_t endIndex = requests[first + 7] - 1; // the last reply byte of the seventh
    const double end = events[endIndex].time;
    int replyBytes = 0;
    for (std::size_t i = requests[first]; i <= endIndex; ++i)
        if (!events[i].isRead)
            replyBytes += events[i].bytes;
    const int requestBytes = 7 * 8;
    const double requestLine = requestBytes * 10.0 / baud;
    const double wire = (requestBytes + replyBytes) * 10.0 / baud + 7 * kResponseDelayMs / 1000.0 +
                        6 * modbus::interFrameGapUs(baud, 10) / 1e6;
    return (end - start + requestLine) / wire;
}

struct Simulator {
    QProcess process;
    QString device;
    QString trace;
    qint64 pid = 0;

    bool start(const QString &programDir, int baud, const QString &traceFile)
    {
        trace = traceFile;
        process.start(QStringLiteral("strace"), {QStringLiteral("-f"), QStringLiteral("-ttt"), QStringLiteral("-e"),
                                                 QStringLiteral("trace=read,write"), QStringLiteral("-o"), traceFile,
                                                 programDir + QStringLiteral("/sim/kestra-sim"),
                                                 QStringLiteral("--baud"), QString::number(baud)});
        if (!process.waitForStarted(5000) || !process.waitForReadyRead(10000))
            return false;
        device = QString::fromUtf8(process.readLine()).trimmed();
        QFile file(traceFile);
        if (file.open(QIODevice::ReadOnly))
            pid = QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 0).toLongLong();
        return device.startsWith(QLatin1Char('/'));
    }
    void stop()
    {
        if (pid > 0)
            ::kill(pid_t(pid), SIGTERM);
        process.waitForFinished(5000);
    }
};

bool runProgram(const QString &program, const QStringList &args, int limitMs)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, args);
    if (!run.waitForFinished(limitMs)) {
        run.kill();
        run.waitForFinished();
        return false;
    }
    return run.exitCode() == 0;
}

int baudIndex(int baud) { return baud == 9600 ? 0 : baud == 19200 ? 1 : 2; }

void report(const char *frontEnd, int baud, bool fast, const std::vector<Event> &events, bool ok, bool window)
{
    std::vector<double> gaps = gapsBeforeRequests(events).ms;
    std::sort(gaps.begin(), gaps.end());
    const double needed = modbus::interFrameGapUs(baud, 10) / 1000.0;
    const auto early = std::count_if(gaps.begin(), gaps.end(), [&](double g) { return g < needed; });
    std::printf("%-7s %6d %-9s %4s %9zu %8.2f %8.2f %8.2f %6td", frontEnd, baud, fast ? "fast" : "standard",
                ok ? "ok" : "FAIL", gaps.size(), gaps.empty() ? 0.0 : gaps.front(),
                gaps.empty() ? 0.0 : gaps[gaps.size() / 2], needed, early);
    if (window)
        std::printf(" %8.2f %8.2f", sequenceRatio(events, 0, baud), sequenceRatio(events, 7, baud));
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // bench_line_gap --trace FILE BAUD: the figures of one strace file.
    if (argc == 4 && QByteArray(argv[1]) == "--trace") {
        report("trace", std::atoi(argv[3]), true, lineEvents(QString::fromLocal8Bit(argv[2])), true, true);
        return 0;
    }
    const QString programDir =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("Setting/Log"));
    std::printf("%-7s %6s %-9s %4s %9s %8s %8s %8s %6s %8s %8s\n", "front", "baud", "pace", "run", "requests", "min ms",
                "median", "needed", "early", "connect", "read-all");
    for (int baud : {9600, 19200, 38400}) {
        for (bool fast : {false, true}) {
            const QString mode = fast ? QStringLiteral("fast") : QStringLiteral("standard");
            for (bool window : {false, true}) {
                Simulator sim;
                const QString trace = work.filePath(QStringLiteral("trace.txt"));
                if (!sim.start(programDir, baud, trace)) {
                    std::printf("kestra-sim did not start under strace\n");
                    return 1;
                }
                bool ok;
                if (window) {
                    const QString script =
                        QStringLiteral("wait:300;select:1004:%1;click:1049;wait:3000;menu:32771;wait:3000;"
                                       "click:1/1007;wait:3000;click:1/1007;wait:1000;quit")
                            .arg(baudIndex(baud));
                    ok = runProgram(programDir + QStringLiteral("/kestra"),
                                    {QStringLiteral("--platform"), QStringLiteral("offscreen"),
                                     QStringLiteral("--port"), sim.device, QStringLiteral("--live-refresh"), mode,
                                     QStringLiteral("--script"), script},
                                    60000);
                } else {
                    ok = runProgram(programDir + QStringLiteral("/kestra-cli"),
                                    {QStringLiteral("watch"), QStringLiteral("--count"), QStringLiteral("20"),
                                     QStringLiteral("--port"), sim.device, QStringLiteral("--baud"),
                                     QString::number(baud), QStringLiteral("--live-refresh"), mode,
                                     QStringLiteral("--home"), work.path()},
                                    60000);
                }
                sim.stop();
                report(window ? "window" : "cli", baud, fast, lineEvents(trace), ok, window);
            }
        }
    }
    return 0;
}
