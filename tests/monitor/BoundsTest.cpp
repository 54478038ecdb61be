// Memory stays bounded: the frame store keeps the newest frames only, and
// the trend buffer thins its older half while keeping every extreme.

#include "monitor/FrameStore.h"
#include "monitor/TrendBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace monitor;

namespace {

FrameRecord record(int n)
{
    FrameRecord r;
    r.wallMs = n;
    r.bytes = QByteArray(8, char(n));
    return r;
}

TEST(FrameStoreBounds, KeepsTheNewestHundredThousand)
{
    FrameStore store;
    EXPECT_EQ(store.capacity(), 100'000);
    for (int n = 0; n < 100'005; ++n)
        store.append(record(n));
    EXPECT_EQ(store.size(), 100'000);
    EXPECT_EQ(store.firstSeq(), 5u);
    EXPECT_EQ(store.endSeq(), 100'005u);
    EXPECT_EQ(store.find(4), nullptr); // gone, and not mistaken for another
    ASSERT_NE(store.find(5), nullptr);
    EXPECT_EQ(store.find(5)->wallMs, 5);
    EXPECT_EQ(store.find(100'004)->wallMs, 100'004);
    EXPECT_EQ(store.find(100'005), nullptr);
}

TEST(FrameStoreBounds, ClearForgetsAndNumbersGoOn)
{
    FrameStore store(10);
    for (int n = 0; n < 25; ++n)
        store.append(record(n));
    store.clear();
    EXPECT_EQ(store.size(), 0);
    EXPECT_EQ(store.find(24), nullptr);
    for (int n = 25; n < 40; ++n)
        store.append(record(n));
    EXPECT_EQ(store.size(), 10);
    EXPECT_EQ(store.firstSeq(), 30u);
    for (std::uint64_t s = 30; s < 40; ++s)
        EXPECT_EQ(store.find(s)->wallMs, std::int64_t(s));
}

TrendBuffer::Values flat(float v)
{
    TrendBuffer::Values values;
    values.fill(v);
    return values;
}

// An hour at ten replies a second.
TEST(TrendBufferBounds, AnHourAtTenASecondStaysWithinItsCapacity)
{
    TrendBuffer buffer;
    const int replies = 3600 * 10;
    const int spikeAt = 1234; // an early reply, long thinned by the end
    for (int i = 0; i < replies; ++i) {
        TrendBuffer::Values v = flat(float(i % 100));
        if (i == spikeAt)
            v[TrendChannels::kBlocked] = 999.0f;
        if (i == spikeAt + 1)
            v[TrendChannels::kDisplay1] = -5.0f;
        buffer.append(std::int64_t(i) * 100, v);
        ASSERT_LE(buffer.size(), buffer.capacity());
    }
    EXPECT_EQ(buffer.replies(), replies);
    EXPECT_GT(buffer.size(), buffer.capacity() / 2);
    EXPECT_LT(buffer.points().capacity() * sizeof(TrendBuffer::Point), 3u * 1024 * 1024);

    // Time runs forward and the points together stand for every reply.
    std::int64_t total = 0;
    float highest = 0, lowest = 0;
    for (int i = 0; i < buffer.size(); ++i) {
        const TrendBuffer::Point &p = buffer.at(i);
        total += p.replies;
        if (i > 0) {
            EXPECT_GT(p.firstMs, buffer.at(i - 1).lastMs);
        }
        highest = std::max(highest, p.high[TrendChannels::kBlocked]);
        lowest = std::min(lowest, p.low[TrendChannels::kDisplay1]);
    }
    EXPECT_EQ(total, replies);
    // The thinned spikes are still there.
    EXPECT_EQ(highest, 999.0f);
    EXPECT_EQ(lowest, -5.0f);

    // The newest half of the capacity holds every reply.
    for (int i = buffer.size() - buffer.capacity() / 2; i < buffer.size(); ++i)
        ASSERT_EQ(buffer.at(i).replies, 1);
    EXPECT_EQ(buffer.at(buffer.size() - 1).lastMs, std::int64_t(replies - 1) * 100);
}

TEST(TrendBufferBounds, GapsSurviveTheMergeWithoutHidingValues)
{
    TrendBuffer buffer(8);
    for (int i = 0; i < 8; ++i) {
        TrendBuffer::Values v = flat(float(i));
        if (i % 2 == 0)
            v[TrendChannels::kDisplay2] = std::nanf("");
        buffer.append(i, v);
    }
    buffer.append(8, flat(8)); // thins the older half: 0+1, 2+3
    ASSERT_EQ(buffer.size(), 7);
    EXPECT_EQ(buffer.at(0).low[TrendChannels::kDisplay2], 1.0f);
    EXPECT_EQ(buffer.at(0).low[TrendChannels::kDisplay1], 0.0f);
    EXPECT_EQ(buffer.at(0).high[TrendChannels::kDisplay1], 1.0f);
    EXPECT_EQ(buffer.firstAtOrAfter(4), 2);
}

} // namespace
