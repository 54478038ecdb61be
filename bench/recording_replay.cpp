// Opening and replaying large recordings.
//
// Writes two recordings made the way the program makes them (the connect,
// then sampling at the fast pace, each reply in 16-byte chunks as a USB
// adapter hands them over): one of 256 MB and one of an hour. Then, each in
// a fresh process of this program so that its peak memory is its own:
//
// - open: the 256 MB file read and made ready to play (RecordingReader and
//   ReplayPlayer), its time and the process's peak resident memory;
// - window: the same file opened in the main window (文件 → 打开录像), the
//   longest the GUI thread went without turning its event loop until the
//   replay plays, and the time until then;
// - replay: the hour played as fast as possible, every recorded sample
//   asked for in turn as the engine asks, beside a plain reader that reads
//   the same file front to back, checks every record and copies its bytes
//   out (the median of five runs each, the file in the page cache). The
//   replay's opening, a checked pass over the file of its own, is shown
//   apart.
//
// Aims: at most 64 MiB for the 256 MB file, no stall of the GUI thread over
// 100 ms, and the replay once opened within 1.2 times the plain reader's
// time.
//
//   bench_recording_replay [--keep DIR]
//
// Not a Google Benchmark: it prints one table.

#include "app/gui/MainWindowView.h"
#include "app/replay/SessionFileMenu.h"
#include "link/ModbusRequest.h"
#include "record/RecordingCodec.h"
#include "record/RecordingReader.h"
#include "record/RecordingWriter.h"
#include "record/ReplayPlayer.h"
#include "record/SessionRecorder.h"
#include "support/ModbusBytes.h"
#include "support/RecordedSession.h"
#include "toolkit/qt/QtUi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using record::Direction;

constexpr int kAddress = 65;
constexpr std::int64_t kBigFileBytes = 256LL * 1024 * 1024;
constexpr std::int64_t kHourMs = 3600LL * 1000;
constexpr int kExchangeMs = 44; // one read and its reply at the fast pace, 19200 baud
constexpr int kChunkBytes = 16;
// What the connect reads: each block's first register and count.
constexpr std::pair<int, int> kConnectReads[] = {{0x3000, 56}, {0x3200, 4},  {0x3100, 3}, {0x4100, 22},
                                                 {0x4000, 44}, {0x4200, 14}, {0x4300, 7}};

QByteArray readRequest(int function, int start, int count)
{
    return modbus::Request::read(kAddress, function, start, count).frame;
}

QByteArray readReply(int function, const std::vector<std::uint16_t> &values)
{
    return modbus_bytes::readReply(kAddress, function, QList<int>(values.begin(), values.end()));
}

template <typename Block>
std::vector<std::uint16_t> valuesOf(const Block &block)
{
    return std::vector<std::uint16_t>(block.DeviceImage.begin(), block.DeviceImage.end());
}

// The reads of a session and what the curtain answered, as the simulated
// curtain answered them; the measurements move with every sample.
class SyntheticSession {
public:
    explicit SyntheticSession(const SharedState &st)
        : m_st(st)
    {
    }

    record::RecordingHeader header() const
    {
        return record::SessionRecorder::headerFor(m_st, {QStringLiteral("/dev/ttyUSB0"), 19200, 'n', kAddress});
    }

    // Writes the connect, the sampling's opening reads and then live
    // samples until `enough` says so.
    void write(record::RecordingWriter &writer, const std::function<bool(std::int64_t ms)> &enough)
    {
        std::int64_t ms = 0;
        auto exchange = [&](int function, int start, const std::vector<std::uint16_t> &values) {
            writer.append(Direction::Sent, readRequest(function, start, int(values.size())), ms);
            const QByteArray reply = readReply(function, values);
            for (qsizetype at = 0; at < reply.size(); at += kChunkBytes)
                writer.append(Direction::Received, reply.mid(at, kChunkBytes), ms + 4 + at / kChunkBytes);
            ms += kExchangeMs;
        };
        for (int start : {0x3000, 0x3200, 0x3100, 0x4100, 0x4000, 0x4200, 0x4300})
            exchange(functionOf(start), start, blockValues(start, 0));
        for (int start : {0x3000, 0x4100, 0x4000})
            exchange(functionOf(start), start, blockValues(start, 0));
        for (int sample = 1; !enough(ms) && writer.recording(); ++sample) {
            exchange(4, 0x4000, blockValues(0x4000, sample));
            exchange(4, 0x4100, blockValues(0x4100, sample));
        }
    }

    static int functionOf(int start) { return start < 0x4000 ? 3 : 4; }

private:
    std::vector<std::uint16_t> blockValues(int start, int sample) const
    {
        switch (start) {
        case 0x3000: return valuesOf(m_st.Block3000);
        case 0x3100: return valuesOf(m_st.Block3100);
        case 0x3200: return valuesOf(m_st.Block3200);
        case 0x4100: return valuesOf(m_st.Block4100);
        case 0x4200: return valuesOf(m_st.Block4200);
        case 0x4300: return valuesOf(m_st.Block4300);
        default: {
            std::vector<std::uint16_t> values = valuesOf(m_st.Block4000);
            values[0] = std::uint16_t(sample % 480); // the first blocked beam wanders
            return values;
        }
        }
    }

    SharedState m_st;
};

bool writeRecording(const QString &path, SyntheticSession &session, const std::function<bool(std::int64_t)> &enough)
{
    record::RecordingWriter writer;
    record::RecordingWriter::Limits limits;
    limits.maxBytes = kBigFileBytes + 16 * 1024 * 1024;
    if (!writer.start(path, session.header(), limits, 0))
        return false;
    session.write(writer, enough);
    writer.stop();
    return writer.state() == record::RecordingWriter::State::Ended;
}

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// --- what each child process measures -------------------------------------

int measureOpen(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    record::ReadRecording recording = record::RecordingReader::read(path);
    if (!recording.playable())
        return 1;
    record::ReplayPlayer player(std::move(recording));
    player.seek(player.durationMs());
    if (!player.answer(readRequest(4, 0x4000, 44)))
        return 1;
    std::printf("%lld %ld\n", static_cast<long long>(clock.elapsed()), peakResidentKb());
    return 0;
}

int measureWindow(const QString &path)
{
    QTemporaryDir dir;
    sim::Curtain curtain;
    tk::QtUi ui;
    SessionWindow window(ui, dir.path(), std::make_unique<sim::SimBackend>(&curtain), QStringLiteral("/dev/ttyS9"));
    MainWindowView view(*window.dlg, ui);
    view.addSessionMenu();
    view.show();
    view.startTimer();
    QApplication::processEvents();

    QElapsedTimer clock;
    qint64 lastBeat = 0;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - lastBeat);
        lastBeat = clock.elapsed();
    });
    clock.start();
    heartbeat.start();
    // As the menu does it: from the event loop.
    QTimer::singleShot(0, &view, [&] { view.sessionMenu()->openReplay(path); });
    const SharedState &st = window.dlg->state();
    while (clock.elapsed() < 120'000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (st.busyLivePoll && view.sessionMenu()->player() && view.sessionMenu()->player()->playing())
            break;
    }
    longest = std::max(longest, clock.elapsed() - lastBeat);
    std::printf("%lld %lld\n", static_cast<long long>(longest), static_cast<long long>(clock.elapsed()));
    return st.busyLivePoll ? 0 : 1;
}

// A reader that reads every record front to back, checks it and copies its
// bytes out, and keeps nothing.
std::int64_t readPlainly(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray buffer;
    std::int64_t records = 0;
    qsizetype at = 0;
    bool header = true;
    while (true) {
        const QByteArray more = file.read(1 << 20);
        buffer = buffer.mid(at) + more;
        at = 0;
        if (header) {
            const qsizetype length =
                record::codec::kHeaderPrefix + qsizetype(record::codec::readU32(buffer.constData() + 10)) + 2;
            at = length;
            header = false;
        }
        while (buffer.size() - at >= record::codec::kRecordOverhead) {
            const int length = record::codec::readU16(buffer.constData() + at + 5);
            if (buffer.size() - at < record::codec::kRecordOverhead + length)
                break;
            if (!record::codec::crcFollows(buffer.constData() + at, 7 + length))
                return -1;
            const QByteArray payload(buffer.constData() + at + 7, length);
            records += payload.isEmpty() ? 0 : 1;
            at += record::codec::kRecordOverhead + length;
        }
        if (more.isEmpty())
            return records;
    }
}

// The hour as fast as possible: the connect's reads while paused, then
// every sample in turn until the end. The answers, and how long the
// opening took of the whole.
std::int64_t replayAsFastAsPossible(const QString &path, std::int64_t *openUs)
{
    QElapsedTimer clock;
    clock.start();
    record::ReadRecording recording = record::RecordingReader::read(path);
    if (!recording.playable())
        return -1;
    record::ReplayPlayer player(std::move(recording));
    *openUs = clock.nsecsElapsed() / 1000;
    for (const auto &[start, count] : kConnectReads)
        player.answer(readRequest(SyntheticSession::functionOf(start), start, count));
    player.setSpeed(record::ReplayPlayer::Speed::AsFastAsPossible);
    player.play();
    const QByteArray opening[] = {readRequest(3, 0x3000, 56), readRequest(4, 0x4100, 22), readRequest(4, 0x4000, 44)};
    for (const QByteArray &request : opening)
        player.answer(request);
    const QByteArray live[] = {readRequest(4, 0x4000, 44), readRequest(4, 0x4100, 22)};
    std::int64_t answered = 0;
    for (int k = 0; !player.finished(); k = 1 - k)
        answered += player.answer(live[k]) ? 1 : 0;
    return answered;
}

std::int64_t median(std::vector<std::int64_t> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int measureReplay(const QString &path)
{
    constexpr int kRuns = 5;
    // In microseconds: the hour reads in a few milliseconds.
    std::vector<std::int64_t> plainUs, replayUs, openUs;
    std::int64_t records = readPlainly(path); // the file into the page cache
    std::int64_t answered = 0;
    QElapsedTimer clock;
    for (int run = 0; run < kRuns; ++run) {
        clock.start();
        records = readPlainly(path);
        plainUs.push_back(clock.nsecsElapsed() / 1000);
        clock.start();
        std::int64_t opening = 0;
        answered = replayAsFastAsPossible(path, &opening);
        replayUs.push_back(clock.nsecsElapsed() / 1000 - opening);
        openUs.push_back(opening);
    }
    std::printf("%lld %lld %lld %lld %lld\n", static_cast<long long>(median(plainUs)),
                static_cast<long long>(median(replayUs)), static_cast<long long>(median(openUs)),
                static_cast<long long>(records), static_cast<long long>(answered));
    return records > 0 && answered > 0 ? 0 : 1;
}

// --- the parent ---------------------------------------------------------------

QStringList runChild(const QString &mode, const QString &file)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {mode, file});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0)
        return {};
    return QString::fromUtf8(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

double megabytes(std::int64_t bytes) { return double(bytes) / (1024 * 1024); }

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--open"))
        return measureOpen(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("--window"))
        return measureWindow(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("--replay"))
        return measureReplay(args[1]);

    QTemporaryDir scratch;
    const QString folder = args.size() == 2 && args[0] == QLatin1String("--keep") ? args[1] : scratch.path();
    const QString big = folder + QStringLiteral("/big.krec");
    const QString hour = folder + QStringLiteral("/hour.krec");
    SharedState st;
    if (!recordSimulatedSession(folder + QStringLiteral("/sim"), folder + QStringLiteral("/sim.krec"), 480, 20, &st)) {
        std::fprintf(stderr, "the simulated session could not be recorded\n");
        return 1;
    }
    SyntheticSession session(st);
    if (!QFile::exists(big) &&
        !writeRecording(big, session, [&](std::int64_t) { return QFile(big).size() >= kBigFileBytes; }))
        return 1;
    if (!QFile::exists(hour) && !writeRecording(hour, session, [](std::int64_t ms) { return ms >= kHourMs; }))
        return 1;

    std::printf("%-44s %12s %10s\n", "", "measured", "aim");
    const QStringList open = runChild(QStringLiteral("--open"), big);
    if (open.size() == 2) {
        std::printf("%-44s %9.1f MB\n", "256 MB file: size", megabytes(QFile(big).size()));
        std::printf("%-44s %9s ms\n", "  open and ready to play", qPrintable(open[0]));
        std::printf("%-44s %9.1f MB %7s MB\n", "  peak resident memory", open[1].toDouble() / 1024, "<= 64");
    } else {
        std::printf("256 MB file: the open failed\n");
    }
    const QStringList window = runChild(QStringLiteral("--window"), big);
    if (window.size() == 2) {
        std::printf("%-44s %9s ms %7s ms\n", "  window: longest stall of the GUI thread", qPrintable(window[0]),
                    "<= 100");
        std::printf("%-44s %9s ms\n", "  window: from Open Recording to playing", qPrintable(window[1]));
    } else {
        std::printf("256 MB file: the window did not play it\n");
    }
    const QStringList replay = runChild(QStringLiteral("--replay"), hour);
    if (replay.size() == 5) {
        const double plain = std::max(1.0, replay[0].toDouble()) / 1000;
        const double played = replay[1].toDouble() / 1000;
        const double opening = replay[2].toDouble() / 1000;
        std::printf("%-44s %9.1f MB\n", "1 hour file: size", megabytes(QFile(hour).size()));
        std::printf("%-44s %9.1f ms   (%s records)\n", "  plain reader", plain, qPrintable(replay[3]));
        std::printf("%-44s %9.1f ms   (%s answers)\n", "  replay as fast as possible, once opened", played,
                    qPrintable(replay[4]));
        std::printf("%-44s %9.1f ms\n", "  its opening (a checked pass of its own)", opening);
        std::printf("%-44s %9.2f x  %7s x\n", "  replay / plain reader", played / plain, "<= 1.2");
        std::printf("%-44s %9.2f x\n", "  opening and replay / plain reader", (opening + played) / plain);
    } else {
        std::printf("1 hour file: the replay failed\n");
    }
    return 0;
}
