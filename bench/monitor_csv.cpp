// Saving the bus monitor's CSV with a full store of 100 000 frames (read
// requests and their Block4000 replies, as live sampling records them): the
// whole file built as one string and written at once, against the file
// written a slice of rows at a time as the window saves it. Figures: the
// longest time the window's thread is held without looking at its events,
// the whole time, and the growth of the process's peak memory.
// Aim: no slice longer than 100 ms, memory flat.
//
// Not a Google Benchmark: it prints two lines.

#include "app/monitor/BusMonitorWindow.h"
#include "link/ReplyJudgement.h"
#include "monitor/Csv.h"
#include "monitor/MonitorCsv.h"
#include "monitor/MonitorCsvWriter.h"
#include "monitor/TrafficRecorder.h"
#include "support/ModbusBytes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The peak resident memory of this process so far, in MB.
double peakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void fill(monitor::TrafficRecorder &rec)
{
    const modbus::Request read = modbus::Request::read(65, 0x04, 0x4000, 44);
    QList<int> registers;
    for (int i = 0; i < 44; ++i)
        registers << i * 37;
    const QByteArray reply = modbus_bytes::readReply(65, 0x04, registers);
    const modbus::Judgement judgement = modbus::judgeReply(&read, reply);
    for (int i = 0; i < monitor::FrameStore::kDefaultCapacity / 2; ++i) {
        const engine::TrafficTime at{1'700'000'000'000 + i * 30, std::int64_t(i) * 30'000};
        rec.requestSent(at, read);
        rec.frameReceived(at, reply, judgement, &read, 21'000);
    }
}

std::vector<std::uint64_t> allSeqs(const monitor::FrameStore &store)
{
    std::vector<std::uint64_t> seqs;
    for (std::uint64_t seq = store.firstSeq(); seq < store.endSeq(); ++seq)
        seqs.push_back(seq);
    return seqs;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    monitor::TrafficRecorder rec;
    fill(rec);
    const std::vector<std::uint64_t> seqs = allSeqs(rec.store());
    QTemporaryDir dir;
    std::printf("%-22s %8s %14s %10s %8s\n", "way", "frames", "longest hold ms", "whole s", "+peak MB");

    // Sliced first, so that the peak it adds is not hidden by the other's.
    {
        const double before = peakMb();
        QElapsedTimer whole, slice;
        whole.start();
        monitor::MonitorCsvWriter writer(rec.store(), seqs, dir.filePath(QStringLiteral("sliced.csv")));
        qint64 longestNs = 0;
        slice.start();
        bool ok = bool(writer.open());
        while (ok && writer.writeSome(BusMonitorWindow::kRowsASlice)) {
            longestNs = std::max(longestNs, slice.nsecsElapsed());
            slice.restart();
        }
        ok = ok && bool(writer.finish());
        longestNs = std::max(longestNs, slice.nsecsElapsed());
        std::printf("%-22s %8zu %14.1f %10.2f %8.1f%s\n", "slices (the window's)", seqs.size(), longestNs / 1e6,
                    whole.nsecsElapsed() / 1e9, peakMb() - before, ok ? "" : "  FAILED");
    }
    {
        const double before = peakMb();
        QElapsedTimer whole;
        whole.start();
        const bool ok =
            bool(csv::save(dir.filePath(QStringLiteral("whole.csv")), monitor::MonitorCsv::text(rec.store(), seqs)));
        const double seconds = whole.nsecsElapsed() / 1e9;
        std::printf("%-22s %8zu %14.1f %10.2f %8.1f%s\n", "one string", seqs.size(), seconds * 1000, seconds,
                    peakMb() - before, ok ? "" : "  FAILED");
    }
    return 0;
}
