// What the engine costs per tick (one every 8 ms): an idle tick while
// connected, and the tick that frames, validates, logs and stores one
// Block4000 reply, as live polling does about four times a second. Both must
// stay far below a tick.

#include "BenchWindow.h"
#include "app/serial_fakes.h"
#include "link/Crc16.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A main window in a fresh program folder, logically connected: nothing but
// the engine runs in its ticks.
using Program = BenchWindow;

QByteArray block4000Reply()
{
    QByteArray frame;
    frame.append(char(65)).append(char(0x04)).append(char(88));
    for (int i = 0; i < 44; ++i)
        frame.append(char(i >> 8)).append(char(i * 7));
    const std::uint16_t crc =
        Crc16(reinterpret_cast<const std::uint8_t *>(frame.constData()), std::size_t(frame.size()));
    frame.append(char(crc & 0xFF)).append(char(crc >> 8));
    return frame;
}

// Ticks between poll slots and the slots themselves, with nothing to do.
void BM_ConnectedIdleTick(benchmark::State &state)
{
    Program program;
    for (auto _ : state)
        program.dlg->OnTimer();
}
BENCHMARK(BM_ConnectedIdleTick);

// The tenth quiet tick after a Block4000 reply: copy, log the frame,
// validate, log the verdict, store 44 registers, run the completions.
void BM_ProcessBlock4000Reply(benchmark::State &state)
{
    // A line that takes every request and never answers by itself; the
    // extra port is any path that exists, so that the panel lists it.
    Program program(std::make_unique<NullBackend>(), QStringLiteral("/dev/null"));
    SharedState &st = program.dlg->state();
    if (!program.dlg->engine().OpenLink()) {
        state.SkipWithError("the port did not open");
        return;
    }
    const QByteArray reply = block4000Reply();
    for (auto _ : state) {
        state.PauseTiming();
        program.dlg->engine().master().reset();
        program.dlg->engine().sendRead(0x04, 0x4000, 44);
        st.reqBlock4000Read = 1;
        st.waitPoll = 0;
        program.dlg->engine().onRxChunk(reinterpret_cast<const std::uint8_t *>(reply.constData()), int(reply.size()));
        for (int i = 1; i < modbus::ModbusMaster::kQuietTicksForFrame; ++i)
            program.dlg->engine().master().tick();
        state.ResumeTiming();
        program.dlg->OnTimer();
    }
    if (st.reqBlock4000Read || st.Block4000.dev(0x4002) != 14)
        state.SkipWithError("the reply was not stored");
}
BENCHMARK(BM_ProcessBlock4000Reply)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
