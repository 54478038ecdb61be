/*
 * Replays a recording's read replies into register images and takes beam samples from them. Each
 * usable reply goes through take() into the images; a read of the beams then makes a pending
 * sample, which the next read of the values completes. The position and the pending sample outlast
 * a call of readSome(), so the size of the slices does not change the samples.
 */
#include "monitor/RecordingSampler.h"

#include "model/Registers.h"
#include "model/SharedState.h"

#include <algorithm>

namespace monitor {

namespace {

// The registers of a whole read reply (address, function, byte count, the
// values, the check), or none when it is no such reply to `key`.
std::vector<std::uint16_t> registersOf(const record::Exchange &e)
{
    const auto [function, start, count] = e.key;
    const QByteArrayView r = e.reply;
    // Five bytes surround the values: address, function, byte count and two of check. Twenty
    // registers thus need a byte count of 40 and 45 bytes in all. An exception reply fails here,
    // since its function byte has the top bit set.
    if (!e.wholeReply || r.size() < 5 || std::uint8_t(r[1]) != function || std::uint8_t(r[2]) != 2 * count ||
        r.size() != 5 + 2 * count)
        return {};
    std::vector<std::uint16_t> values(count);
    for (int i = 0; i < count; ++i)
        values[std::size_t(i)] = std::uint16_t(std::uint8_t(r[3 + 2 * i]) << 8 | std::uint8_t(r[4 + 2 * i]));
    return values;
}

bool covers(const record::ReadKey &key, int first, int count)
{
    const auto [function, start, registers] = key;
    // The read must hold the whole range: for 20 registers from 100, a read of 30 from 95 will do,
    // one from 101 will not.
    return function == 0x04 && start <= first && start + registers >= first + count;
}

bool readsBeams(const record::ReadKey &key) { return covers(key, reg::BlockedFirst, BeamSet::kRegisters); }
bool readsValues(const record::ReadKey &key)
{
    return covers(key, reg::MeasurementFirst, MeasurementNames::kValueCount);
}

} // namespace

RecordingSampler::RecordingSampler(record::ReadRecording recording)
    : m_timeline(std::move(recording))
    , m_images(std::make_unique<SharedState>())
{
    // Loaded before any exchange, so registers not read yet show the values in the header.
    for (const record::HeaderBlock &block : m_timeline.recording().header.blocks)
        take(block.start, block.values.data(), int(block.values.size()));
}

// Defined here, where SharedState is a complete type, as the unique_ptr needs to delete it.
RecordingSampler::~RecordingSampler() = default;

// Into the images of the blocks the registers fall in.
void RecordingSampler::take(std::uint16_t start, const std::uint16_t *values, int count)
{
    for (const RegisterBlockRow &row : kRegisterBlocks) {
        const std::span<std::int32_t> image = row.deviceImage(*m_images);
        for (int i = 0; i < count; ++i) {
            // A read may straddle blocks: for one starting at 198 and a block at 200, the third
            // value lands at index 0 and the first two are passed over.
            const int at = start + i - row.start;
            if (at >= 0 && at < row.count)
                image[std::size_t(at)] = values[i];
        }
    }
}

bool RecordingSampler::readSome(int exchanges, std::vector<BeamSample> &out)
{
    const int end = std::min(m_timeline.exchangeCount(), m_next + exchanges);
    const std::int64_t startedMs = recording().header.startedMs;
    for (; m_next < end; ++m_next) {
        const record::Exchange &e = m_timeline.exchange(m_next);
        if (!e.isRead)
            continue;
        const std::vector<std::uint16_t> values = registersOf(e);
        if (values.empty())
            continue;
        // Done for every usable read, whatever it covers, and before a sample is taken from the
        // images.
        take(std::get<1>(e.key), values.data(), int(values.size()));
        const std::int64_t atMs = startedMs + e.repliedMs;
        if (readsBeams(e.key)) {
            if (m_pending)
                out.push_back(*m_pending); // no values came with it
            m_pending = BeamSample::of(*m_images, atMs);
        } else if (m_pending && readsValues(e.key)) {
            // Taken afresh from the images, so the sample has the new values and the time of their
            // reply.
            out.push_back(BeamSample::of(*m_images, atMs));
            m_pending.reset();
        }
    }
    // No later read will push out the last sample. At the end of a mere slice it stays pending, as
    // its values may still come.
    if (atEnd() && m_pending) {
        out.push_back(*m_pending);
        m_pending.reset();
    }
    return !atEnd();
}

double RecordingSampler::progress() const
{
    const int total = m_timeline.exchangeCount();
    // An empty recording counts as finished.
    return total > 0 ? double(m_next) / total : 1.0;
}

std::vector<BeamSample> RecordingSampler::allOf(record::ReadRecording recording)
{
    RecordingSampler sampler(std::move(recording));
    std::vector<BeamSample> samples;
    while (sampler.readSome(4096, samples)) {
    }
    return samples;
}

} // namespace monitor
