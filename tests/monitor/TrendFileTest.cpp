/*
 * Takes trend CSVs from recording to reading back, and checks the field splitting and span figures
 * used on them. The fixture records known readings into a temporary directory; the tests load that
 * file whole, or damage its bytes and expect a refusal. The tests of quoted fields and of spans
 * need no file and work on values built in memory.
 */
#include "monitor/Csv.h"
#include "monitor/TrendCsvReader.h"
#include "monitor/TrendRecorder.h"
#include "monitor/TrendSpan.h"
#include "pages/measurement/MeasurementFields.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using monitor::TrendBuffer;
using monitor::TrendCsvReader;
namespace Channels = monitor::TrendChannels;

namespace {

constexpr std::int64_t kStartMs = 1'767'600'000'000;

// Each field follows from i alone, so a test can work out what a point must hold: the value at
// index 19 of reply 3 is 22.
MeasurementFields fieldsAt(int i)
{
    MeasurementFields f;
    f.value1 = QString::number(10 + i);
    // Replies 3, 7, 11 and so on have no second value, which must come back as NaN and not as 0.
    f.value2 = i % 4 == 3 ? QString() : QString::number(0.25 * i, 'f', 2); // now and then shown empty
    f.blockedCount = 3 * i;
    for (int k = 0; k < MeasurementNames::kValueCount; ++k)
        f.values[std::size_t(k)] = QString::number(k + i);
    f.name1 = QStringLiteral("FBB");
    f.name2 = QStringLiteral("LBB");
    return f;
}

class TrendFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // declaration.
    QString path = dir.filePath(QStringLiteral("trend, recorded.csv"));

    // A trend CSV as the window records it: `count` replies 100 ms apart.
    void record(int count)
    {
        monitor::TrendRecorder recorder;
        // The fields passed here add no data line: 50 calls of addSample() read back as 50 lines.
        ASSERT_TRUE(recorder.startRecording(path, fieldsAt(0)).ok());
        for (int i = 0; i < count; ++i)
            recorder.addSample(kStartMs + 100 * i, fieldsAt(i));
        ASSERT_TRUE(recorder.stopRecording().ok());
    }
    // Call it after record(), which has stopped the recording by then. A file that cannot be
    // opened gives an empty array.
    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

// What the window recorded opens again as the points it drew, with the
// values' names from its header.
TEST_F(TrendFileTest, ARecordedTrendOpensAgainAsItsPoints)
{
    record(50);
    TrendBuffer read;
    const TrendCsvReader::Result result = TrendCsvReader::read(path, read);
    ASSERT_FALSE(result.error) << result.error->toStdString();
    EXPECT_EQ(result.lines, 50);
    ASSERT_EQ(result.names.size(), Channels::kCount);
    EXPECT_EQ(result.names[Channels::kFirstValue], QStringLiteral("FBB"));
    ASSERT_EQ(read.size(), 50);
    // The first reply, one with an empty second value, and the last.
    for (int i : {0, 3, 49}) {
        SCOPED_TRACE(i);
        const TrendBuffer::Point &p = read.at(i);
        EXPECT_EQ(p.firstMs, kStartMs + 100 * i);
        EXPECT_FLOAT_EQ(p.low[Channels::kDisplay1], 10 + i);
        EXPECT_FLOAT_EQ(p.low[Channels::kBlocked], 3 * i);
        EXPECT_FLOAT_EQ(p.low[Channels::kFirstValue + 19], 19 + i);
        EXPECT_EQ(std::isnan(p.low[Channels::kDisplay2]), i % 4 == 3);
    }
}

// A file that is not a trend of KESTRA's, or is damaged anywhere, is
// refused whole with the reason; the points shown stay as they were.
TEST_F(TrendFileTest, AForeignOrDamagedFileIsRefusedAndTheChartKeepsItsPoints)
{
    record(5);
    const QByteArray good = bytes();
    QList<QByteArray> lines = good.split('\n');
    const QByteArray header = lines[0] + '\n';
    lines[1].replace(5, 2, "13"); // the month
    const QByteArray garbledTime = lines.join('\n');
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *says;
    };
    const Case cases[] = {
        {"another program's CSV", "time,a,b\r\n1,2,3\r\n", "不是 KESTRA 记录的测量趋势文件"},
        {"a binary file", QByteArray("\x00\x01\x02KREC\xff\xfe", 10), "不是 KESTRA 记录的测量趋势文件"},
        {"an empty file", QByteArray(), "不是 KESTRA 记录的测量趋势文件"},
        {"only the header", header, "没有数据行"},
        {"a line cut short", good.left(good.size() - 30), "第 6 行已损坏"},
        {"a garbled time", garbledTime, "第 2 行已损坏"},
    };
    // One buffer serves all the cases. Its single point at 42 must outlast each refusal, which
    // shows that parse() leaves the buffer alone until the data has proved good.
    TrendBuffer shown;
    shown.append(42, TrendBuffer::Values{});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TrendCsvReader::Result result = TrendCsvReader::parse(c.bytes, path, shown);
        ASSERT_TRUE(result.error);
        EXPECT_TRUE(result.error->contains(QString::fromUtf8(c.says))) << result.error->toStdString();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.at(0).firstMs, 42);
    }
    EXPECT_TRUE(TrendCsvReader::read(dir.filePath(QStringLiteral("none.csv")), shown).error);
}

TEST(TrendCsvFields, QuotedFieldsKeepTheirCommasAndQuotes)
{
    // chopped(2) drops the two-character line end that csv::line() adds, as fieldsOf() is given a
    // bare line.
    EXPECT_EQ(
        TrendCsvReader::fieldsOf(csv::line({QStringLiteral("a,b"), QStringLiteral("say \"x\""), QString()}).chopped(2)),
        (QStringList{QStringLiteral("a,b"), QStringLiteral("say \"x\""), QString()}));
}

// Between two markers: the lowest, highest and mean reading of a value,
// the ends included, empty readings left out.
TEST(TrendSpan, TakesTheReadingsBetweenTheMarkers)
{
    TrendBuffer buffer;
    for (int i = 0; i < 10; ++i) {
        TrendBuffer::Values v{};
        v[0] = float(i);
        // Channel 1 is constant but for an empty reading at 5000 ms.
        v[1] = i == 5 ? std::nanf("") : 2.0f;
        buffer.append(1000 * i, v);
    }
    // The later marker comes first, so the order must not matter. From 2000 to 7000 lie the
    // readings 2 to 7: six of them, with mean 27 / 6 = 4.5.
    const monitor::TrendSpan s = monitor::TrendSpan::of(buffer, 0, 7000, 2000);
    EXPECT_EQ(s.readings, 6);
    EXPECT_EQ(s.min, 2);
    EXPECT_EQ(s.max, 7);
    EXPECT_DOUBLE_EQ(s.mean, 4.5);
    // Three points lie from 4000 to 6000, but the one at 5000 is NaN and is not counted.
    EXPECT_EQ(monitor::TrendSpan::of(buffer, 1, 4000, 6000).readings, 2);
    EXPECT_EQ(monitor::TrendSpan::of(buffer, 0, 20000, 30000).readings, 0);
}
