// Saving the bus monitor's CSV with a full store of 100 000 frames (read
// requests and their Block4000 replies, as live sampling records them): the
// whole file built as one string and written at once, against the file
// written a slice of rows at a time as the window saves it. Figures: the
// longest time the window's thread is held without looking at its events,
// the whole time, and the growth of the process's peak memory.
// Aim: no slice longer than 100 ms, memory flat.
//
// Then the anchor, in the same run: Python's csv writer writing the same
// rows (their texts handed to it ready made) to a file, against the
// window's sliced save, and against a trend recording of 100 000 samples
// (each handed over as live sampling does, the file flushed once a second
// as the window flushes it; the CSV's figure is the recording's time less
// the same samples' time without a file, which the chart's buffer takes). Aim: 2x Python's
// time or less. Python's figure is the best of three runs of its writer.
//
// Not a Google Benchmark: it prints two tables.

#include "app/monitor/BusMonitorWindow.h"
#include "link/ReplyJudgement.h"
#include "monitor/Csv.h"
#include "monitor/FrameDecoder.h"
#include "monitor/MonitorCsv.h"
#include "monitor/MonitorCsvWriter.h"
#include "monitor/TrafficRecorder.h"
#include "monitor/TrendRecorder.h"
#include "pages/measurement/MeasurementFields.h"
#include "support/ModbusBytes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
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

// Python's csv writer over the rows in `json` (a list of lists of texts),
// the best of three runs, in seconds; negative when Python cannot run.
const char *const kPythonWriter = R"(
import csv, json, sys, time
rows = json.load(open(sys.argv[1], encoding="utf-8"))
best = None
for _ in range(3):
    start = time.perf_counter()
    with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as f:
        csv.writer(f, lineterminator="\r\n").writerows(rows)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
)";

double pythonSeconds(const QJsonArray &rows, const QTemporaryDir &dir, const QString &name)
{
    const QString json = dir.filePath(name + QStringLiteral(".json"));
    QFile file(json);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    file.close();
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kPythonWriter), json,
                                             dir.filePath(name + QStringLiteral("-python.csv"))});
    if (!python.waitForFinished(120'000) || python.exitCode() != 0)
        return -1;
    return python.readAllStandardOutput().trimmed().toDouble();
}

QJsonArray monitorRows(const monitor::FrameStore &store, const std::vector<std::uint64_t> &seqs)
{
    QJsonArray rows{QJsonArray::fromStringList(monitor::FrameDecoder::header())};
    for (std::uint64_t seq : seqs)
        rows.append(QJsonArray::fromStringList(monitor::FrameDecoder::row(*store.find(seq), true)));
    return rows;
}

MeasurementFields sample(int i)
{
    MeasurementFields fields;
    fields.name1 = QStringLiteral("FBB");
    fields.name2 = QStringLiteral("LBB");
    fields.value1 = QString::number(i % 480);
    fields.value2 = QString::number(479 - i % 480);
    fields.blockedCount = i % 37;
    for (int k = 0; k < int(fields.values.size()); ++k)
        fields.values[std::size_t(k)] = QString::number((i + k * 11) % 480);
    return fields;
}

constexpr int kTrendSamples = 100'000;
constexpr std::int64_t kFirstSampleMs = 1'700'000'000'000;

// The trend recorder over 100 000 samples as live sampling hands them over,
// the file flushed once a second as the window flushes it; with `record`
// false the same samples go to the chart's buffer alone, so that the
// difference is what the CSV file costs.
double trendSeconds(const QTemporaryDir &dir, bool record)
{
    std::vector<MeasurementFields> samples;
    for (int i = 0; i < 480; ++i)
        samples.push_back(sample(i));
    monitor::TrendRecorder recorder;
    QElapsedTimer whole, sinceFlush;
    whole.start();
    sinceFlush.start();
    if (record && !recorder.startRecording(dir.filePath(QStringLiteral("trend.csv")), sample(0)))
        return -1;
    for (int i = 0; i < kTrendSamples; ++i) {
        recorder.addSample(kFirstSampleMs + i * 30, samples[std::size_t(i % 480)]);
        if (sinceFlush.elapsed() >= 1000) {
            recorder.flush();
            sinceFlush.restart();
        }
    }
    return !record || recorder.stopRecording() ? whole.nsecsElapsed() / 1e9 : -1;
}

QJsonArray trendRows()
{
    QStringList header{QStringLiteral("时间")};
    for (int c = 0; c < monitor::TrendChannels::kCount; ++c)
        header << monitor::TrendChannels::name(c, sample(0));
    QJsonArray rows{QJsonArray::fromStringList(header)};
    for (int i = 0; i < kTrendSamples; ++i) {
        QStringList row{QDateTime::fromMSecsSinceEpoch(kFirstSampleMs + i * 30)
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))};
        for (const QString &text : monitor::TrendChannels::textsOf(sample(i)))
            row << text;
        rows.append(QJsonArray::fromStringList(row));
    }
    return rows;
}

void printAgainstPython(const char *what, int rows, double kestra, double python)
{
    if (python <= 0)
        std::printf("%-22s %8d %10.3f %10s %8s  (no python3 with its csv module)\n", what, rows, kestra, "-", "-");
    else
        std::printf("%-22s %8d %10.3f %10.3f %8.2f\n", what, rows, kestra, python, kestra / python);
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
    double slicedSeconds = 0;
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
        slicedSeconds = whole.nsecsElapsed() / 1e9;
        std::printf("%-22s %8zu %14.1f %10.2f %8.1f%s\n", "slices (the window's)", seqs.size(), longestNs / 1e6,
                    slicedSeconds, peakMb() - before, ok ? "" : "  FAILED");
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

    std::printf("\n%-22s %8s %10s %10s %8s\n", "file", "rows", "KESTRA s", "Python s", "ratio");
    printAgainstPython("bus monitor (sliced)", int(seqs.size()), slicedSeconds,
                       pythonSeconds(monitorRows(rec.store(), seqs), dir, QStringLiteral("monitor")));
    const double recorded = trendSeconds(dir, true), charted = trendSeconds(dir, false);
    const double python = pythonSeconds(trendRows(), dir, QStringLiteral("trend"));
    printAgainstPython("trend CSV (difference)", kTrendSamples, recorded - charted, python);
    std::printf("  (trend with the file %.3f s, chart buffer alone %.3f s)\n", recorded, charted);
    return 0;
}
