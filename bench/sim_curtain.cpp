// How long the simulated curtain takes for one scan of 480 beams and for
// answering the program's largest reads. The pseudo-terminal server scans
// every 10 ms on the GUI thread of the demo, so a scan must stay far below a
// millisecond.

#include "sim/Curtain.h"
#include "sim/ModbusSlave.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray readRequest(int function, int start, int count)
{
    QByteArray body;
    body.append(char(65));
    body.append(char(function));
    body.append(char(start >> 8));
    body.append(char(start & 0xFF));
    body.append(char(0));
    body.append(char(count));
    return sim::ModbusSlave::withCrc(body);
}

void BM_ScanOf480Beams(benchmark::State &state)
{
    sim::CurtainSettings settings;
    settings.objectCount = static_cast<int>(state.range(0));
    sim::Curtain curtain(settings);
    for (auto _ : state)
        curtain.advance(settings.scanIntervalMs);
}
BENCHMARK(BM_ScanOf480Beams)->Arg(2)->Arg(10);

void BM_AnswerBlockRead(benchmark::State &state)
{
    sim::Curtain curtain;
    const QByteArray request = state.range(0) == 0x3000 ? readRequest(0x03, 0x3000, 56) : readRequest(0x04, 0x4000, 44);
    for (auto _ : state)
        benchmark::DoNotOptimize(curtain.receive(request));
}
BENCHMARK(BM_AnswerBlockRead)->Arg(0x3000)->Arg(0x4000);

} // namespace

BENCHMARK_MAIN();
