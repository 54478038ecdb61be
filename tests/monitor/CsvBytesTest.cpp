// The CSV files are made straight into a buffer; their bytes are those of
// the rows' texts joined as CSV (csv::line over FrameDecoder::row), for
// every kind of frame, in both languages.

#include "files/CsvWriter.h"
#include "monitor/Csv.h"
#include "monitor/FrameDecoder.h"
#include "monitor/MonitorCsvRows.h"
#include "monitor/TrafficRecorder.h"
#include "monitor/TrendRecorder.h"
#include "support/ModbusBytes.h"
#include "toolkit/Translation.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace monitor;
using modbus_bytes::bytes;
using modbus_bytes::readReply;
using modbus_bytes::withCrc;

namespace {

constexpr int kAddress = 65;

// Turns a serial reply into a gateway frame: the two CRC bytes are cut off and a header goes in
// front with the transaction, a zero protocol and the length of unit plus PDU. The high length
// byte is fixed at zero, so unit and PDU must stay below 256 bytes.
QByteArray mbap(int transaction, const QByteArray &rtu)
{
    const QByteArray unitAndPdu = rtu.left(rtu.size() - 2);
    return bytes({transaction >> 8, transaction & 0xFF, 0, 0, 0, int(unitAndPdu.size())}) + unitAndPdu;
}

// Records a request and, 7 ms later on the wall clock, a reply judged against that same request.
// The round trip is passed on its own, so it need not agree with those 7 ms.
void exchange(TrafficRecorder &rec, std::int64_t wallMs, const modbus::Request &request, const QByteArray &reply,
              std::int64_t roundTripUs)
{
    rec.requestSent({wallMs, 0}, request);
    rec.frameReceived({wallMs + 7, 0}, reply, modbus::judgeReply(&request, reply), &request, roundTripUs);
}

// Frames of every kind, at times around the turn of a second, and round
// trips on the halves that round one way or the other.
TrafficRecorder everyKind()
{
    TrafficRecorder rec;
    // With the 7 ms of exchange() the first reply falls at 02.997 and the second, sent at 02.993,
    // at exactly 03.000.
    const std::int64_t wall = QDateTime(QDate(2024, 5, 6), QTime(10, 15, 2, 990)).toMSecsSinceEpoch();
    const modbus::Request read4000 = modbus::Request::read(kAddress, 0x04, 0x4000, 44);
    const modbus::Request read3000 = modbus::Request::read(kAddress, 0x03, 0x3000, 56);
    const std::int32_t values[30] = {};
    const modbus::Request mask = modbus::Request::write(kAddress, 0x301A, values, 30);
    const modbus::Request other = modbus::Request::write(kAddress, 0x3005, values, 2);
    const modbus::Request probe = modbus::Request::read(7, 0x03, 0x3100, 1);
    QByteArray bad = readReply(kAddress, 0x04, QList<int>(44, 3));
    // Flipped after the CRC was computed, so the checksum no longer matches the data.
    bad[5] = char(bad[5] ^ 0x40);

    exchange(rec, wall, read4000, readReply(kAddress, 0x04, QList<int>(44, 1234)), 21'000);
    // 21.25 ms lies halfway between 21.2 and 21.3, as 21.75 below does between 21.7 and 21.8;
    // 999.95 can also gain a digit by rounding to 1000.0.
    exchange(rec, wall + 3, read4000, bad, 21'250);
    exchange(rec, wall + 9, read4000, readReply(66, 0x04, QList<int>(44, 0)), 150);
    // 0x84 is function 0x04 with the top bit set, an exception reply, here with code 2.
    exchange(rec, wall + 10, read4000, withCrc(bytes({kAddress, 0x84, 0x02})), 21'750);
    exchange(rec, wall + 11, mask, withCrc(bytes({kAddress, 0x10, 0x30, 0x1A, 0x00, 0x1E})), 999'950);
    exchange(rec, wall + 12, other, withCrc(bytes({kAddress, 0x90, 0x04})), 0);
    // Three registers come back where 56 were asked for.
    exchange(rec, wall + 13, read3000, readReply(kAddress, 0x03, QList<int>(3, 9)), 1'050);
    exchange(rec, wall + 14, read3000, withCrc(bytes({kAddress, 0x2B, 0x01})), 2'000);
    rec.requestSent({wall + 1000, 0}, probe);
    rec.replyMissing({wall + 1250, 0}, probe, 250'000);
    // The reason holds quotes, a comma and Chinese text, so its field needs quoting and escaping.
    rec.requestNotSent({wall + 1300, 0}, read4000, QStringLiteral("设备 \"ttyUSB0\" 已拔出, 请检查"));
    const QByteArray stray = readReply(kAddress, 0x03, QList<int>(2, 1));
    rec.frameReceived({wall + 1400, 0}, stray, modbus::judgeReply(nullptr, stray), nullptr, -1);
    // Division that truncates would give second -1 and -500 ms; the right split is second -2 and
    // 500 ms.
    rec.requestSent({-1'500, 0}, read4000); // before 1970, between two seconds

    const modbus::Request gateway = read3000.forGateway(6);
    exchange(rec, wall + 2000, gateway, mbap(6, readReply(kAddress, 0x03, QList<int>(56, 0))), 12'500);
    exchange(rec, wall + 2001, gateway, mbap(6, withCrc(bytes({kAddress, 0x83, 0x0B}))), 12'500);
    // Transaction 5 answers a request that carried 6; the next frame has the right transaction but
    // unit 66 instead of 65.
    exchange(rec, wall + 2002, gateway, mbap(5, readReply(kAddress, 0x03, QList<int>(56, 0))), 12'500);
    exchange(rec, wall + 2003, gateway, mbap(6, readReply(66, 0x03, QList<int>(56, 0))), 12'500);
    rec.replyMissing({wall + 2500, 0}, gateway, 500'000);
    return rec;
}

QByteArray asTexts(const FrameStore &store)
{
    QString text = csv::line(FrameDecoder::header());
    // Sequence numbers run from firstSeq() up to but not including endSeq(), and the store holds
    // each of them, so find() can be dereferenced unchecked.
    for (std::uint64_t seq = store.firstSeq(); seq < store.endSeq(); ++seq)
        text += csv::line(FrameDecoder::row(*store.find(seq), true));
    return text.toUtf8();
}

QByteArray asRows(const FrameStore &store)
{
    MonitorCsvRows rows;
    rows.header();
    for (std::uint64_t seq = store.firstSeq(); seq < store.endSeq(); ++seq)
        rows.row(*store.find(seq));
    return rows.bytes();
}

TEST(CsvBytes, BusMonitorRowsAreTheBytesOfTheirTexts)
{
    const TrafficRecorder rec = everyKind();
    // Twelve exchanges of two frames and six single calls make 30, so a recorder that dropped some
    // would not pass unnoticed.
    ASSERT_GE(rec.store().size(), 30);
    for (const tk::Language language : {tk::Language::Chinese, tk::Language::English}) {
        SCOPED_TRACE(int(language));
        tk::setLanguage(language);
        // EXPECT rather than ASSERT: a mismatch must not return before the language is set back
        // below, or later tests in this process would run in English.
        EXPECT_EQ(asRows(rec.store()).toStdString(), asTexts(rec.store()).toStdString());
    }
    tk::setLanguage(tk::Language::Chinese);
}

// Fields that need quotes, blanks, text beyond ASCII and half a surrogate
// pair, as csv::line writes them.
TEST(CsvBytes, WriterFieldsAreTheBytesOfCsvLine)
{
    // The lone 0xD83D is the first half of a surrogate pair. It stands once before an ordinary
    // character and once at the very end, where there is no next unit to look at.
    const QStringList fields{QString(),
                             QStringLiteral("FBB"),
                             QStringLiteral("a,b"),
                             QStringLiteral("say \"hi\""),
                             QStringLiteral("\"\""),
                             QStringLiteral("two\r\nlines"),
                             QStringLiteral(" padded"),
                             QStringLiteral("tab\t"),
                             QStringLiteral("公示测量1 (FBB) [光束]"),
                             QStringLiteral("光束,\"遮挡\""),
                             QStringLiteral("\U0001F600 ok"),
                             QString(QChar(0xD83D)) + QStringLiteral("x"),
                             QStringLiteral("end") + QChar(0xD83D)};
    csv::Writer writer;
    for (const QString &f : fields)
        writer.field(f);
    writer.endRow();
    // A second row on the same writer shows that endRow() starts afresh: no comma may precede -12.
    writer.number(-12);
    writer.number(0);
    writer.endRow();
    // Compared as hex, so that a failure shows differences in line ends and blanks too.
    EXPECT_EQ(writer.bytes().toHex(' ').toStdString(),
              (csv::line(fields).toUtf8() + "-12,0\r\n").toHex(' ').toStdString());
}

TEST(CsvBytes, TrendLinesAreTheBytesOfTheirTexts)
{
    TrendChannels::Texts texts;
    for (int c = 0; c < TrendChannels::kCount; ++c)
        texts[std::size_t(c)] = QString::number(c * 10 - 50);
    // The plain numbers at these indexes give way to an empty text, a comma, quotes and non-ASCII
    // text.
    texts[1] = QString();
    texts[4] = QStringLiteral("1,5");
    texts[5] = QStringLiteral("\"q\"");
    texts[6] = QStringLiteral("无效");
    const std::int64_t moment = QDateTime(QDate(2024, 5, 6), QTime(10, 15, 2, 113)).toMSecsSinceEpoch();
    // Adding 887 to .113 lands on a whole second; -1 is the last millisecond before the epoch and
    // 999 the last of its first second.
    for (const std::int64_t wall : {moment, moment + 887, std::int64_t(0), std::int64_t(-1), std::int64_t(999)}) {
        QStringList fields{QDateTime::fromMSecsSinceEpoch(wall).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))};
        for (const QString &text : texts)
            fields << text;
        EXPECT_EQ(TrendRecorder::csvLine(wall, texts), csv::line(fields)) << wall;
    }
}

} // namespace
