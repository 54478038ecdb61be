// The CSV of both windows with awkward values: commas, quotes, line breaks,
// negative numbers, empty fields. Each file is read back with a CSV reader
// written to RFC 4180, as a spreadsheet reads it.

#include "monitor/Csv.h"
#include "monitor/FrameDecoder.h"
#include "monitor/MonitorCsv.h"
#include "monitor/MonitorCsvWriter.h"
#include "monitor/TrafficRecorder.h"
#include "monitor/TrendRecorder.h"
#include "pages/measurement/MeasurementFields.h"
#include "support/FaultyFiles.h"
#include "support/ModbusBytes.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace monitor;

namespace {

// RFC 4180: quoted fields may hold commas, doubled quotes and line breaks.
QList<QStringList> readCsv(const QString &text)
{
    // The row and the field are built up character by character and moved on at each separator.
    // The `any` flag records that something of the current row has been seen, so "a,\r\n" gives
    // the one row ["a", ""], and the line break at the end of a file does not start an extra empty
    // row.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one. In `"say ""hi"""` the
            // last three quotes are a pair, which adds one quote to the field, and then the one
            // that closes it; the extra step of `i` keeps the pair from being read twice.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            // Outside quotes only CR followed by LF ends a row. A lone CR or LF falls through to
            // the last branch and becomes part of the field, so a file written with bare LF would
            // come back as one long row and fail the row counts.
            row << field;
            rows << row;
            row.clear();
            field.clear();
            any = false;
            ++i;
        } else {
            field += c;
            any = true;
        }
    }
    // A last row without a line break is still returned. The flag is also set by a comma or an
    // opening quote, so a row ending in an empty field is not lost.
    if (any)
        rows << (row << field);
    return rows;
}

QByteArray fileBytes(const QString &path)
{
    // Opened without text mode, so CR LF reaches the comparison as it is on the disk. The check on
    // opening is not fatal, because a fatal one cannot be used in a function that returns a value;
    // on failure the caller gets empty bytes.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    EXPECT_EQ(csv::field(QStringLiteral("FBB")), QStringLiteral("FBB"));
    EXPECT_EQ(csv::field(QStringLiteral("-12.25")), QStringLiteral("-12.25"));
    // An empty field is written as nothing at all, not as a pair of quotes.
    EXPECT_EQ(csv::field(QString()), QString());
    EXPECT_EQ(csv::field(QStringLiteral("a,b")), QStringLiteral("\"a,b\""));
    // Each inner quote is doubled and one more pair goes round the whole: say "hi" has two quotes
    // and comes out with six.
    EXPECT_EQ(csv::field(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \"\"hi\"\"\""));
    EXPECT_EQ(csv::field(QStringLiteral("two\r\nlines")), QStringLiteral("\"two\r\nlines\""));
    // Spaces at the ends force quotes too, although there is no comma, quote or line break in the
    // text.
    EXPECT_EQ(csv::field(QStringLiteral(" padded ")), QStringLiteral("\" padded \""));
    // The line brings its own CR LF, and the empty middle field shows as two commas side by side.
    EXPECT_EQ(csv::line({QStringLiteral("a"), QString(), QStringLiteral("c,d")}), QStringLiteral("a,,\"c,d\"\r\n"));
}

TEST(Csv, BusMonitorFileReadsBackRowForRow)
{
    TrafficRecorder rec;
    // Built from local date and time, so the text expected further down is the same in whatever
    // time zone the test runs.
    const std::int64_t wall = QDateTime(QDate(2024, 5, 6), QTime(10, 15, 2, 113)).toMSecsSinceEpoch();
    const modbus::Request read = modbus::Request::read(65, 0x04, 0x4100, 22);
    rec.requestSent({wall, 0}, read);
    // A port's reason with a comma and quotes, and a time-out (empty bytes
    // and CRC).
    rec.requestNotSent({wall + 5, 0}, read, QStringLiteral("设备 \"ttyUSB0\" 已拔出, 请检查"));
    rec.replyMissing({wall + 250, 0}, read, 250'000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("monitor.csv"));
    // Records are numbered from 0 in the order they were reported: the request, the one not sent,
    // the time-out.
    ASSERT_TRUE(csv::save(path, MonitorCsv::text(rec.store(), {0, 1, 2})));
    const QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.startsWith(csv::kUtf8Bom));
    // The UTF-8 byte order mark is three bytes long, so the text of the table starts at offset 3.
    const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes.mid(3)));
    // The header and three records. The check is fatal because the rows are indexed up to 3 below.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], FrameDecoder::header());
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(rows[i + 1].size(), ColumnCount);
        // With `true` the row carries the date as well as the time, as the file does; the
        // clipboard row further down is made without it.
        EXPECT_EQ(rows[i + 1], FrameDecoder::row(*rec.store().find(std::uint64_t(i)), true));
    }
    EXPECT_EQ(rows[1][ColTime], QStringLiteral("2024-05-06 10:15:02.113"));
    EXPECT_EQ(rows[2][ColWhat],
              QStringLiteral("未发出：读41XX【测量数据】4100-4115（设备 \"ttyUSB0\" 已拔出, 请检查）"));
    // Nothing arrived, so there are no bytes and no CRC verdict, but the wait is still shown:
    // 250'000 us become 250.0 ms.
    EXPECT_EQ(rows[3][ColBytes], QString());
    EXPECT_EQ(rows[3][ColCrc], QString());
    EXPECT_EQ(rows[3][ColRoundTrip], QStringLiteral("250.0"));

    // Copy: tab-separated, no header.
    EXPECT_EQ(MonitorCsv::clipboardText(rec.store(), {0}),
              FrameDecoder::row(*rec.store().find(0)).join(QLatin1Char('\t')) + QLatin1Char('\n'));
}

// Written a slice at a time, the file is the same as written at once; a
// record the ring drops between two slices is left out.
TEST(Csv, BusMonitorFileWrittenInSlicesIsTheWholeFile)
{
    // The ring holds 50 frames, so the first 40 all stay in it and the comparison of the two files
    // loses none.
    TrafficRecorder rec(50);
    const std::int64_t wall = QDateTime(QDate(2024, 5, 6), QTime(10, 15, 2, 113)).toMSecsSinceEpoch();
    const modbus::Request read = modbus::Request::read(65, 0x04, 0x4100, 22);
    for (int i = 0; i < 40; ++i)
        rec.replyMissing({wall + i, 0}, read, 250'000 + i);
    std::vector<std::uint64_t> seqs;
    for (std::uint64_t seq = 0; seq < 40; ++seq)
        seqs.push_back(seq);

    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.csv"));
    ASSERT_TRUE(csv::save(whole, MonitorCsv::text(rec.store(), seqs)));
    const QString sliced = dir.filePath(QStringLiteral("sliced.csv"));
    MonitorCsvWriter writer(rec.store(), seqs, sliced);
    ASSERT_TRUE(writer.open());
    // Counting starts at 1 because the call that returns false has written a slice too. Forty
    // records by sevens are five full slices, 35 records, each followed by true, and a sixth with
    // the remaining 5.
    int slices = 1;
    while (writer.writeSome(7))
        ++slices;
    EXPECT_EQ(slices, 6);
    ASSERT_TRUE(writer.finish());
    // Compared as bytes, so the byte order mark, the header and the line ends must match along
    // with the rows.
    EXPECT_EQ(fileBytes(sliced), fileBytes(whole));

    // Fifteen newer frames push the five oldest out of the ring of 50 once
    // the first slice (the oldest frame) is written: four are left out.
    const QString later = dir.filePath(QStringLiteral("later.csv"));
    MonitorCsvWriter dropping(rec.store(), seqs, later);
    ASSERT_TRUE(dropping.open());
    // One record, number 0, is in the file before the ring starts to drop.
    dropping.writeSome(1);
    for (int i = 0; i < 15; ++i)
        rec.replyMissing({wall + 100 + i, 0}, read, 1);
    while (dropping.writeSome(7)) {
    }
    ASSERT_TRUE(dropping.finish());
    // Record 0 and records 5 to 39 make 1 + 35 = 36. The fifteen newer frames, 40 to 54, are not
    // in `seqs`, so they do not appear although they are in the store.
    EXPECT_EQ(dropping.written(), 36);
    EXPECT_EQ(readCsv(QString::fromUtf8(fileBytes(later).mid(3))).size(), 1 + 36);
}

// A full disk or a cancel leaves the file that was there.
TEST(Csv, ABusMonitorFileNotWrittenWholeLeavesTheOldOne)
{
    TrafficRecorder rec;
    const modbus::Request read = modbus::Request::read(65, 0x04, 0x4100, 22);
    for (int i = 0; i < 200; ++i)
        rec.replyMissing({i, 0}, read, 1);
    std::vector<std::uint64_t> seqs;
    for (std::uint64_t seq = 0; seq < 200; ++seq)
        seqs.push_back(seq);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("monitor.csv"));
    ASSERT_TRUE(csv::save(path, QStringLiteral("old\r\n")));

    {
        // The limit lies well below what the records need: the date and time alone take 23
        // characters a row, so 200 rows are over 4600 bytes. The braces end the life of this disk
        // before the cancel is tried.
        FaultyFiles disk(FaultyFiles::DiskFull, 2000);
        MonitorCsvWriter writer(rec.store(), seqs, path);
        ASSERT_TRUE(writer.open());
        while (writer.writeSome(10)) {
        }
        // The loop ends in the same way when the rows run out and when writing fails; it is the
        // result of finishing that tells the two apart.
        const FileWriteResult result = writer.finish();
        EXPECT_EQ(result.cause(), FileWriteResult::Cause::DiskFull);
    }
    {
        MonitorCsvWriter writer(rec.store(), seqs, path);
        ASSERT_TRUE(writer.open());
        // Ten of the 200 rows have been handed over when the cancel comes, so there is a partly
        // written file to throw away.
        writer.writeSome(10);
        writer.cancel();
    }
    // Looked at once, after both attempts, so either of them replacing or cutting the file would
    // show here. The old text was saved through the same helper and so starts with the byte order
    // mark.
    EXPECT_EQ(fileBytes(path), csv::kUtf8Bom + QByteArray("old\r\n"));
}

TEST(Csv, TrendFileHasNamesUnitsAndTheTextsAsShown)
{
    MeasurementFields fields;
    fields.name1 = QStringLiteral("FBB");
    fields.name2 = QStringLiteral("O,D"); // a name with a comma
    fields.value1 = QStringLiteral("-3.25");
    fields.value2 = QString(); // not shown yet
    fields.blockedCount = 12;
    // The values run from -50 for k = 0 to 140 for k = 19, all different in number, so a column
    // that slips by one is noticed.
    for (int k = 0; k < 20; ++k)
        fields.values[k] = QString::number(k * 10 - 50);
    fields.values[3] = QStringLiteral("1,5"); // a decimal comma
    fields.values[4] = QStringLiteral("\"q\"");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trend.csv"));
    TrendRecorder rec;
    ASSERT_TRUE(rec.startRecording(path, fields));
    const std::int64_t wall = QDateTime(QDate(2024, 5, 6), QTime(10, 15, 2, 113)).toMSecsSinceEpoch();
    // Both samples carry the same fields and differ only in time; the second row must therefore
    // show 10:15:02.213.
    rec.addSample(wall, fields);
    rec.addSample(wall + 100, fields);
    ASSERT_TRUE(rec.stopRecording());
    // The count is of samples; the header line is not in it.
    EXPECT_EQ(rec.recordedLines(), 2);

    const QByteArray bytes = fileBytes(path);
    // The byte count, unlike the line count, takes in the byte order mark and the header.
    EXPECT_EQ(rec.recordedBytes(), bytes.size());
    ASSERT_TRUE(bytes.startsWith(csv::kUtf8Bom));
    const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 3);
    const QStringList &header = rows[0];
    // The time comes first, then the two displayed measurements, the blocked count and the twenty
    // values, which fill columns 4 to 23.
    ASSERT_EQ(header.size(), 1 + TrendChannels::kCount);
    EXPECT_EQ(header[0], QStringLiteral("时间"));
    EXPECT_EQ(header[1], QStringLiteral("公示测量1 (FBB) [光束]"));
    EXPECT_EQ(header[2], QStringLiteral("公示测量2 (O,D) [光束]"));
    EXPECT_EQ(header[3], QStringLiteral("遮光光束数 [光束]"));
    EXPECT_EQ(header[4], QStringLiteral("FBB [光束]"));
    EXPECT_EQ(header[23], QStringLiteral("O3LBB [光束]"));

    const QStringList &line = rows[1];
    ASSERT_EQ(line.size(), 1 + TrendChannels::kCount);
    EXPECT_EQ(line[0], QStringLiteral("2024-05-06 10:15:02.113"));
    EXPECT_EQ(line[1], QStringLiteral("-3.25"));
    EXPECT_EQ(line[2], QString());
    EXPECT_EQ(line[3], QStringLiteral("12"));
    EXPECT_EQ(line[4], QStringLiteral("-50"));
    // Value k stands in column 4 + k, so value 3 is column 7. The text goes into the file as
    // shown, decimal comma included, while the chart below has a gap for it.
    EXPECT_EQ(line[7], QStringLiteral("1,5"));
    EXPECT_EQ(line[8], QStringLiteral("\"q\""));
    EXPECT_EQ(rows[2][0], QStringLiteral("2024-05-06 10:15:02.213"));

    // The chart reads the same replies as numbers; what is not one is a gap.
    const TrendBuffer &buffer = rec.buffer();
    ASSERT_EQ(buffer.size(), 2);
    EXPECT_FLOAT_EQ(buffer.at(0).low[TrendChannels::kDisplay1], -3.25f);
    EXPECT_TRUE(std::isnan(buffer.at(0).low[TrendChannels::kDisplay2]));
    EXPECT_TRUE(std::isnan(buffer.at(0).low[TrendChannels::kFirstValue + 3]));
}

TEST(Csv, ATrendFileThatCannotBeOpenedIsReported)
{
    TrendRecorder rec;
    // Nothing can be created under /proc, not even by root, so opening fails whatever rights the
    // test runs with.
    const FileWriteResult result =
        rec.startRecording(QStringLiteral("/proc/no-such-dir/trend.csv"), MeasurementFields{});
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(rec.recording());
}

// A disk that fills up in the middle of a line: the file ends on the last
// whole line, and the recording stops with the disk named as the cause.
TEST(Csv, ATrendRecordingThatFillsTheDiskEndsOnAWholeLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trend.csv"));
    MeasurementFields fields;
    fields.value1 = QStringLiteral("125");
    fields.value2 = QStringLiteral("19");
    // Made with time 0 and the same texts as the samples below, so its length is exactly that of
    // each recorded line.
    const QByteArray oneLine = TrendRecorder::csvLine(0, TrendChannels::textsOf(fields)).toUtf8();
    const qint64 header = csv::kUtf8Bom.size() + TrendRecorder::csvHeader(fields).toUtf8().size();
    // With 0 the disk fills in the very first line and just the header remains. The path is the
    // same each time, so a recording that appended to the earlier file would miss the expected
    // size.
    for (const qint64 lines : {0, 1, 3}) {
        // Room for the whole lines and half of another: with 1 the disk takes the header and one
        // and a half lines, and the half must be gone afterwards.
        FaultyFiles disk(FaultyFiles::DiskFull, header + lines * oneLine.size() + oneLine.size() / 2);
        TrendRecorder rec;
        ASSERT_TRUE(rec.startRecording(path, fields).ok());
        // Six lines are more than the largest limit, three and a half, can hold.
        for (int i = 0; i < 6; ++i)
            rec.addSample(0, fields);
        // The flush comes before the checks so that the failure is known by then, wherever in the
        // six samples the disk filled up.
        const FileWriteResult result = rec.flush();
        EXPECT_EQ(result.cause(), FileWriteResult::Cause::DiskFull) << lines;
        EXPECT_FALSE(rec.recording());
        EXPECT_EQ(rec.recordedLines(), lines);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.size(), header + lines * oneLine.size()) << lines;
        EXPECT_TRUE(bytes.endsWith('\n')) << bytes.right(20).toStdString();
    }
}

} // namespace
