// Any bytes as a recording, read and replayed: the reader must say what it
// found (never crash, never take more than the file), and a replay of what
// it kept must answer every read at every speed and position, keep its
// clock inside the recording, and come to its end.
//
// The input is a few bytes of setup, a script, then the file:
//   byte 0   bit 0: the records' CRCs are made right before reading (so
//            that changes reach the replay, not only the checks); bit 1:
//            the header is made to name a Modbus TCP gateway; bits 2-7: the
//            header's address is replaced by this (0: kept)
//   byte 1   the size of the file's segments in the index: 64 bytes times
//            a power of two (so that small files have many)
//   byte 2   the script's length, then the script, one step after another:
//            a read of a block the program reads (or of any registers, or
//            from another address), a write, the clock moving, play, pause,
//            a speed, a move to a position
//   the rest the recording file
// At the end every read of the measurements is asked as fast as possible
// until the replay says it has ended. Sanitizers watch the whole run.

#include "FuzzInput.h"

#include "link/ModbusRequest.h"
#include "record/RecordingCodec.h"
#include "record/RecordingReader.h"
#include "record/ReplayPlayer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using record::ReplayPlayer;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The reads the program makes: each block's first register and count.
constexpr struct {
    int function, start, count;
} kReads[] = {{3, 0x3000, 56}, {3, 0x3100, 3},  {3, 0x3200, 4}, {4, 0x4000, 44},
              {4, 0x4100, 22}, {4, 0x4200, 14}, {4, 0x4300, 7}};

// The header changed as the setup byte says, and every CRC made right, as
// far as the bytes have the layout of a recording.
QByteArray prepared(QByteArray file, std::uint8_t setup)
{
    using namespace record;
    if (file.size() < codec::kHeaderPrefix || std::memcmp(file.constData(), kMagic, sizeof kMagic) != 0)
        return file;
    const qsizetype bodyLength = qsizetype(std::min<std::uint32_t>(codec::readU32(file.constData() + 10), 1 << 16));
    qsizetype at = codec::kHeaderPrefix + bodyLength + 2;
    if (at > file.size())
        return file;
    if (std::optional<RecordingHeader> header = codec::decodeHeaderBody(file.mid(codec::kHeaderPrefix, bodyLength))) {
        if (setup & 2)
            header->portName = QStringLiteral("modbus-tcp://127.0.0.1:502");
        if (setup >> 2)
            header->address = std::uint8_t(setup >> 2);
        const QByteArray encoded = codec::encodeHeader(*header);
        file.replace(0, at, encoded);
        at = encoded.size();
    }
    if (!(setup & 1))
        return file;
    while (file.size() - at >= codec::kRecordOverhead) {
        const qsizetype length = codec::readU16(file.constData() + at + 5);
        if (file.size() - at < codec::kRecordOverhead + length)
            break;
        const std::uint16_t crc = codec::crc16(file.constData() + at, 7 + length);
        file[at + 7 + length] = char(crc & 0xFF);
        file[at + 8 + length] = char(crc >> 8);
        at += codec::kRecordOverhead + length;
    }
    return file;
}

void checkRead(const record::ReadRecording &r, qsizetype fileSize)
{
    using Status = record::ReadRecording::Status;
    if (r.playable() != (r.status == Status::Complete || r.status == Status::Truncated || r.status == Status::Damaged))
        fail("playable() disagrees with the status");
    if (r.status != Status::Complete && r.message.isEmpty())
        fail("a recording that is not complete is not said");
    if (!r.playable())
        return;
    if (r.goodBytes > fileSize || r.firstRecordAt > r.goodBytes)
        fail("the reading went past the file");
    const record::RecordingIndex &index = r.index;
    int exchanges = 0;
    std::int64_t at = r.firstRecordAt;
    for (std::size_t s = 0; s < index.segments.size(); ++s) {
        const record::RecordingIndex::Segment &segment = index.segments[s];
        if (segment.firstExchange != exchanges || segment.at < at || segment.end < segment.at ||
            segment.end > r.goodBytes)
            fail("the index's segments are out of order");
        exchanges += index.exchangesIn(int(s));
        at = segment.end;
    }
    if (exchanges != index.exchangeCount || int(index.wholeReply.size()) != index.exchangeCount)
        fail("the index does not count its exchanges");
}

void checkAnswer(const ReplayPlayer &player, const std::optional<ReplayPlayer::Answer> &answer)
{
    if (player.positionMs() < 0 || player.positionMs() > player.durationMs())
        fail("the position left the recording");
    if (player.wallMs() != player.header().startedMs + player.positionMs())
        fail("the time of day is not the recording's");
    if (answer)
        for (const ReplayPlayer::Answer::Chunk &chunk : answer->chunks)
            if (chunk.delayMs < 0 || chunk.delayMs > 1000 || chunk.bytes.isEmpty())
                fail("a chunk out of time, or empty");
}

class Replay {
public:
    explicit Replay(record::ReadRecording recording)
        : m_player(std::move(recording), [this] { return m_nowMs; })
        , m_address(m_player.header().address)
    {
    }

    void run(FuzzInput &script)
    {
        while (!script.done())
            step(script);
        toTheEnd();
    }

private:
    void ask(const QByteArray &request) { checkAnswer(m_player, m_player.answer(request)); }
    void askBlock(std::uint8_t which, int address)
    {
        const auto &read = kReads[which % std::size(kReads)];
        ask(modbus::Request::read(address, read.function, read.start, read.count).frame);
    }

    void step(FuzzInput &in)
    {
        const std::uint8_t command = in.byte();
        switch (command % 10) {
        case 0: askBlock(in.byte(), m_address); break;
        case 1: askBlock(in.byte(), in.byte()); break;
        case 2: {
            const int function = (in.byte() & 1) ? 4 : 3;
            const int start = in.byte() << 8 | in.byte();
            ask(modbus::Request::read(m_address, function, start, 1 + in.byte() % 125).frame);
            break;
        }
        case 3: {
            const std::int32_t values[] = {in.byte(), in.byte()};
            ask(modbus::Request::write(m_address, 0x3000, values, 2).frame);
            break;
        }
        case 4: m_nowMs += std::int64_t(in.byte()) * 37; break;
        case 5: m_player.play(); break;
        case 6: m_player.pause(); break;
        case 7:
            m_player.setSpeed(std::array{ReplayPlayer::Speed::Normal, ReplayPlayer::Speed::Fourfold,
                                         ReplayPlayer::Speed::AsFastAsPossible}[in.byte() % 3]);
            break;
        case 8: m_player.seek(m_player.durationMs() * in.byte() / 255); break;
        case 9: m_player.seek(std::int64_t(std::int8_t(in.byte())) * 1000); break;
        }
        checkAnswer(m_player, std::nullopt);
    }

    bool holds(std::uint8_t which) const
    {
        const auto &read = kReads[which];
        const record::RecordingIndex &index = m_player.recording().index;
        return index.reads.test(std::size_t(
            index.keyId({std::uint8_t(read.function), std::uint16_t(read.start), std::uint16_t(read.count)})));
    }

    // As kestra-cli replays: every sample as fast as possible. Each answer
    // to a read the recording holds takes a later exchange or ends it.
    void toTheEnd()
    {
        constexpr std::uint8_t kMeasurements = 3, kBeams = 4; // Block4000 and Block4100 in kReads
        if (!holds(kMeasurements) && !holds(kBeams))
            return;
        m_player.setSpeed(ReplayPlayer::Speed::AsFastAsPossible);
        m_player.play();
        const int limit = 2 * m_player.recording().index.exchangeCount + 4;
        for (int i = 0; i < limit && !m_player.finished(); ++i)
            askBlock(i % 2 == 0 ? kMeasurements : kBeams, m_address);
        if (!m_player.finished())
            fail("the replay does not come to its end");
    }

    std::int64_t m_nowMs = 0;
    ReplayPlayer m_player;
    int m_address;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t setup = in.byte();
    const std::int64_t segmentBytes = std::int64_t(64) << (in.byte() % 12);
    const QByteArray script = in.bytes(in.byte());
    const QByteArray file = prepared(in.rest(), setup);
    record::ReadRecording recording = record::RecordingReader::parse(file, QStringLiteral("fuzz.krec"), segmentBytes);
    checkRead(recording, file.size());
    if (!recording.playable())
        return 0;
    FuzzInput steps(reinterpret_cast<const std::uint8_t *>(script.constData()), std::size_t(script.size()));
    Replay(std::move(recording)).run(steps);
    return 0;
}
