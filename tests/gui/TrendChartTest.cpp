#include "app/monitor/TrendChart.h"
#include "support/OffscreenApplication.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

// The trend's chart: what time it shows, what its cursor reads, and that
// its curves can be read on white.
namespace {

using monitor::TrendBuffer;

constexpr std::int64_t kStartMs = 1'700'000'000'000;

// Readings twice a second over [fromS, toS) seconds after the start.
void fill(TrendBuffer &buffer, int fromS, int toS)
{
    for (std::int64_t ms = fromS * 1000; ms < toS * 1000; ms += 500) {
        TrendBuffer::Values values;
        values.fill(std::nanf(""));
        values[monitor::TrendChannels::kBlocked] = float(ms % 7000) / 100.0f;
        buffer.append(kStartMs + ms, values);
    }
}

class TrendChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        offscreenApplication();
        chart = std::make_unique<TrendChart>(buffer);
        chart->resize(800, 300);
        chart->setChannels({monitor::TrendChannels::kBlocked});
        chart->setSpanMs(5 * 60 * 1000);
    }
    std::int64_t shownMs() const { return chart->shownTimes().second - chart->shownTimes().first; }

    TrendBuffer buffer;
    std::unique_ptr<TrendChart> chart; // made once the application is there
};

TEST_F(TrendChartTest, ASpanLongerThanTheDataShowsTheDataAndGrowsWithIt)
{
    fill(buffer, 0, 20);
    EXPECT_EQ(chart->shownTimes().first, kStartMs); // the first reading at the left edge
    EXPECT_LT(shownMs(), 21'000);

    buffer.clear();
    fill(buffer, 0, 3);
    EXPECT_EQ(shownMs(), TrendChart::kShortestSpanMs);

    buffer.clear();
    fill(buffer, 0, 600);
    EXPECT_EQ(shownMs(), 5 * 60 * 1000);
}

// Readings for ten seconds, none for fifty, then ten more: the cursor reads
// a reading under the pointer, and nothing over the gap.
TEST_F(TrendChartTest, TheCursorReadsOnlyAPointNearThePointer)
{
    fill(buffer, 0, 10);
    fill(buffer, 60, 70);
    const auto [t0, t1] = chart->shownTimes();
    const auto pixelAt = [&, t0 = t0, t1 = t1](std::int64_t ms) {
        // The plot's left edge and width, found from two readings' texts.
        int left = 0;
        while (left < chart->width() && chart->cursorText(left).isEmpty())
            ++left;
        int right = chart->width();
        while (right > 0 && chart->cursorText(right).isEmpty())
            --right;
        return left + int(double(kStartMs + ms - t0) * (right - left) / double(t1 - t0));
    };
    EXPECT_FALSE(chart->cursorText(pixelAt(5'000)).isEmpty());
    EXPECT_FALSE(chart->cursorText(pixelAt(65'000)).isEmpty());
    EXPECT_TRUE(chart->cursorText(pixelAt(35'000)).isEmpty());
}

// Each colour at least 4.5 times darker than white.
TEST(TrendChartColours, EveryCurveReadsOnWhite)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    for (int channel = 0; channel < monitor::TrendChannels::kCount; ++channel)
        EXPECT_GE(1.05 / (luminance(TrendChart::colorOf(channel)) + 0.05), 4.5) << channel;
}

} // namespace
