// Live sampling against kestra-sim over its pseudo-terminal, in real time
// with the real QSerialPort, at 9600, 19200 and 38400 baud, in both live
// refresh modes: pictures (Block4000 replies) per second, and their ratio to
// what the wire allows for the frame sizes, the baud rate, the inter-frame
// gaps and the curtain's response delay. Also the time of a read-all.
// Aim: fast mode at 0.9 of the wire or better at every rate.
//
// Not a Google Benchmark: it prints one table and takes about a minute.

#include "BenchWindow.h"
#include "engine/TransactionEngine.h"
#include "link/Tick.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kResponseDelayMs = 4;
constexpr int kSampleSeconds = 6;

// One Block4000 and one Block4100 exchange: requests of 8 bytes, replies of
// 93 and 49, 10 bits a byte, the curtain's delay before each reply and the
// master's gap after it.
double wirePicturesPerSecond(int baud)
{
    const double bytes = 8 + 93 + 8 + 49;
    const double pairSeconds = bytes * 10.0 / baud + 2 * kResponseDelayMs / 1000.0 +
                               2 * engine::TransactionEngine::interFrameGapUs(baud, 'n') / 1e6;
    return 1.0 / pairSeconds;
}

QString simulatorProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../sim/kestra-sim"); }

int baudIndex(int baud) { return baud == 9600 ? 0 : baud == 19200 ? 1 : 2; }

struct Run {
    double picturesPerSecond = 0;
    double readAllSeconds = 0;
    bool ok = false;
};

// Runs the event loop, ticking, until `done` or the time is up.
bool runUntil(CKESTRADlg &dlg, const std::function<bool()> &done, int limitMs)
{
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] { dlg.OnTimer(); });
    ticker.start(kTickIntervalMs);
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

Run measure(int baud, bool fast)
{
    Run run;
    QProcess sim;
    sim.start(simulatorProgram(), {QStringLiteral("--baud"), QString::number(baud)});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return run;
    const QString device = QString::fromUtf8(sim.readLine()).trimmed();

    BenchWindow window(nullptr, device); // the real QSerialPort
    CKESTRADlg &dlg = *window.dlg;
    SharedState &st = dlg.state();
    st.connected = 0;
    dlg.setFastLiveRefresh(fast);
    dlg.userSelect(IDC_BAUD_COMBO, baudIndex(baud));
    dlg.userClick(IDC_CONNECT);
    if (!runUntil(
            dlg, [&] { return st.connected == 1 && !st.busyConnect; }, 20000))
        return run;

    QElapsedTimer readAll;
    readAll.start();
    dlg.userMenu(ID_READ_ALL);
    if (!runUntil(
            dlg, [&] { return !st.busyReadAll; }, 20000))
        return run;
    run.readAllSeconds = readAll.elapsed() / 1000.0;

    int pictures = 0;
    dlg.log().onLine = [&](const QString &line) {
        // A Block4000 reply: address 65, function 4, 88 data bytes.
        if (line.startsWith(QStringLiteral("接收数据")) && line.contains(QStringLiteral(":41 04 58 ")))
            ++pictures;
    };
    dlg.page1().userClick(1007);
    if (!runUntil(
            dlg, [&] { return st.busyLivePoll == 1; }, 10000))
        return run;
    pictures = 0;
    QElapsedTimer clock;
    clock.start();
    runUntil(
        dlg, [] { return false; }, kSampleSeconds * 1000);
    run.picturesPerSecond = pictures / (clock.elapsed() / 1000.0);
    dlg.page1().userClick(1007);
    runUntil(
        dlg, [&] { return !st.busySampling; }, 5000);
    run.ok = true;
    sim.terminate();
    sim.waitForFinished(3000);
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("%-6s %-9s %10s %10s %7s %12s\n", "baud", "mode", "pictures/s", "wire max/s", "ratio", "read-all s");
    for (int baud : {9600, 19200, 38400}) {
        for (bool fast : {false, true}) {
            const Run run = measure(baud, fast);
            const double wire = wirePicturesPerSecond(baud);
            if (!run.ok) {
                std::printf("%-6d %-9s  the run failed\n", baud, fast ? "fast" : "standard");
                continue;
            }
            std::printf("%-6d %-9s %10.2f %10.2f %7.2f %12.2f\n", baud, fast ? "fast" : "standard",
                        run.picturesPerSecond, wire, run.picturesPerSecond / wire, run.readAllSeconds);
            std::fflush(stdout);
        }
    }
    return 0;
}
