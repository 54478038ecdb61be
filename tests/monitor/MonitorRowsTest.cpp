// The bus monitor's rows: a table of frames as the line owner reports them
// (each read, each write, an exception, a bad CRC, a wrong address, a
// mismatch, a time-out, a request not sent) and the row each gives, in the
// system's terms; then the counters over the same traffic.

#include "monitor/FrameDecoder.h"
#include "monitor/TrafficRecorder.h"
#include "support/ModbusBytes.h"
#include "toolkit/Translation.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace monitor;
using namespace modbus_bytes;

namespace {

// 65 is 0x41, the first byte of the frame spelled out in the test of time and bytes.
constexpr int kAddress = 65;

// 2024-05-06 10:15:02.113 local time.
const std::int64_t kWallMs = QDateTime(QDate(2024, 5, 6), QTime(10, 15, 2, 113)).toMSecsSinceEpoch();

// Wall clock and monotonic clock move together, the first in milliseconds and the second in
// microseconds: at(12) is 12 ms later on the one and 1'012'000 on the other.
engine::TrafficTime at(std::int64_t offsetMs = 0) { return {kWallMs + offsetMs, 1'000'000 + offsetMs * 1000}; }

// Only the last byte, half of the CRC, is changed, and XOR with a value other than 0 is sure to
// change it. Address, function and registers stay readable, so the row of a bad frame can still
// show them. The frame is taken by value, so the caller's own copy stays good.
QByteArray corrupt(QByteArray frame)
{
    frame[frame.size() - 1] = char(frame[frame.size() - 1] ^ 0x5A);
    return frame;
}

// An acknowledgement repeats start and count, high byte first, and carries no values: 0x301A with
// 30 registers is 41 10 30 1A 00 1E and the CRC.
QByteArray writeAck(int address, int start, int count)
{
    return withCrc(bytes({address, 0x10, start >> 8, start & 0xFF, count >> 8, count & 0xFF}));
}

// The function is passed with its top bit already set, as it stands in the frame: 0x90 refuses a
// write 0x10, 0x84 a read 0x04.
QByteArray exception(int address, int function, int code) { return withCrc(bytes({address, function, code})); }

QList<int> zeros(int n) { return QList<int>(n, 0); }

// The values are all 0, since the rows tell which registers are written and how many, not what is
// put in them.
modbus::Request write(int start, int count)
{
    std::vector<std::int32_t> values(std::size_t(count), 0);
    return modbus::Request::write(kAddress, start, values.data(), count);
}

// The pointers are borrowed and read as UTF-8, so the texts behind them must live until
// expectRow() returns.
struct Expected {
    const char *direction, *address, *function, *what, *registers, *crc, *roundTrip;
};

// The columns but the time and the bytes.
void expectRow(const FrameRecord &r, const Expected &e)
{
    EXPECT_EQ(FrameDecoder::column(r, ColDirection), QString::fromUtf8(e.direction));
    EXPECT_EQ(FrameDecoder::column(r, ColAddress), QString::fromUtf8(e.address));
    EXPECT_EQ(FrameDecoder::column(r, ColFunction), QString::fromUtf8(e.function));
    EXPECT_EQ(FrameDecoder::column(r, ColWhat), QString::fromUtf8(e.what));
    EXPECT_EQ(FrameDecoder::column(r, ColRegisters), QString::fromUtf8(e.registers));
    EXPECT_EQ(FrameDecoder::column(r, ColCrc), QString::fromUtf8(e.crc));
    EXPECT_EQ(FrameDecoder::column(r, ColRoundTrip), QString::fromUtf8(e.roundTrip));
}

// A request sent, then `reply` taken off the line 12.5 ms later; returns the
// reply's row.
const FrameRecord &exchange(TrafficRecorder &rec, const modbus::Request &request, const QByteArray &reply)
{
    rec.requestSent(at(), request);
    const modbus::Judgement j = modbus::judgeReply(&request, reply);
    // 12 ms plus 500 us makes the arrival agree with the round trip of 12'500 us passed below,
    // which is where the 12.5 in the expected rows comes from.
    engine::TrafficTime later = at(12);
    later.monotonicUs += 500;
    rec.frameReceived(later, reply, j, &request, 12'500);
    // The reply is the newest record, one before the end number. The reference points into the
    // recorder's store, so the recorder must outlive it and must not be cleared while the row is
    // in use.
    return *rec.store().find(rec.store().endSeq() - 1);
}

TEST(MonitorRows, EveryBlockReadAndItsReply)
{
    struct Case {
        int function, start, count;
        Expected request, reply;
    };
    // The ranges are inclusive and in hex: 56 registers from 0x3000 end at 0x3000 + 55 = 0x3037.
    // The last case begins where the second does, at 0x3100, but reads a single register, and that
    // alone makes it an address probe instead of a read of the serial registers.
    const Case cases[] = {
        {0x03,
         0x3000,
         56,
         {"发送", "65", "0x03", "读30XX【设置寄存器】3000-3037", "56", "正确", ""},
         {"接收", "65", "0x03", "应答：读30XX【设置寄存器】3000-3037", "56", "正确", "12.5"}},
        {0x03,
         0x3100,
         3,
         {"发送", "65", "0x03", "读31XX【串口寄存器】3100-3102", "3", "正确", ""},
         {"接收", "65", "0x03", "应答：读31XX【串口寄存器】3100-3102", "3", "正确", "12.5"}},
        {0x03,
         0x3200,
         4,
         {"发送", "65", "0x03", "读32XX【校准寄存器】3200-3203", "4", "正确", ""},
         {"接收", "65", "0x03", "应答：读32XX【校准寄存器】3200-3203", "4", "正确", "12.5"}},
        {0x04,
         0x4000,
         44,
         {"发送", "65", "0x04", "读40XX【状态与光束】4000-402B", "44", "正确", ""},
         {"接收", "65", "0x04", "应答：读40XX【状态与光束】4000-402B", "44", "正确", "12.5"}},
        {0x04,
         0x4100,
         22,
         {"发送", "65", "0x04", "读41XX【测量数据】4100-4115", "22", "正确", ""},
         {"接收", "65", "0x04", "应答：读41XX【测量数据】4100-4115", "22", "正确", "12.5"}},
        {0x04,
         0x4200,
         14,
         {"发送", "65", "0x04", "读42XX【版本信息】4200-420D", "14", "正确", ""},
         {"接收", "65", "0x04", "应答：读42XX【版本信息】4200-420D", "14", "正确", "12.5"}},
        {0x04,
         0x4300,
         7,
         {"发送", "65", "0x04", "读43XX【诊断信息】4300-4306", "7", "正确", ""},
         {"接收", "65", "0x04", "应答：读43XX【诊断信息】4300-4306", "7", "正确", "12.5"}},
        {0x03,
         0x3100,
         1,
         {"发送", "65", "0x03", "搜索地址探测 3100", "1", "正确", ""},
         {"接收", "65", "0x03", "应答：搜索地址探测 3100", "1", "正确", "12.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.what);
        // A new recorder for each case, so the request is record 0 and the reply record 1.
        TrafficRecorder rec;
        const modbus::Request request = modbus::Request::read(kAddress, c.function, c.start, c.count);
        // A read reply does not say which registers it holds. The block named in its row comes
        // from the request handed over with it, while the values sent here are just zeros of the
        // right number.
        const FrameRecord &reply = exchange(rec, request, readReply(kAddress, c.function, zeros(c.count)));
        expectRow(*rec.store().find(0), c.request);
        EXPECT_EQ(rec.store().find(0)->kind, FrameKind::ReadRequest);
        expectRow(reply, c.reply);
        EXPECT_EQ(reply.kind, FrameKind::ReadReply);
        EXPECT_FALSE(isFailure(reply.kind));
    }
}

TEST(MonitorRows, EveryWriteAndItsAcknowledgement)
{
    struct Case {
        int start, count;
        const char *what;
    };
    // Start and count together choose the name: 4 registers from 0x3000 are the settings, 56 from
    // the same start are all settings. The last case fits no named block and so shows its bare
    // range.
    const Case cases[] = {
        {0x3000, 4, "写3000-3003【设置寄存器】"},        {0x3006, 8, "写3006-300D【模拟量设置寄存器】"},
        {0x300E, 12, "写300E-3019【离散量设置寄存器】"}, {0x301A, 30, "写301A-3037【屏蔽寄存器】"},
        {0x3000, 56, "写3000-3037【全部设置寄存器】"},   {0x3100, 3, "写3100-3102【串口寄存器】"},
        {0x3200, 4, "写3200-3203【校准寄存器】"},        {0x3010, 2, "写3010-3011"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TrafficRecorder rec;
        const FrameRecord &ack = exchange(rec, write(c.start, c.count), writeAck(kAddress, c.start, c.count));
        const QString count = QString::number(c.count);
        expectRow(*rec.store().find(0), {"发送", "65", "0x10", c.what, qPrintable(count), "正确", ""});
        EXPECT_EQ(rec.store().find(0)->kind, FrameKind::WriteRequest);
        // Nine bytes go round the values: address, function, two each for start and count, the
        // byte count and two of CRC. Four registers therefore make 17 bytes, and 56 make 121.
        EXPECT_EQ(rec.store().find(0)->bytes.size(), 9 + 2 * c.count);
        const QString acked = QStringLiteral("写入确认：") + QString::fromUtf8(c.what);
        // The byte array made by toUtf8() and the one inside qPrintable() live until the end of
        // this statement, which covers the call. Storing the expected row in a variable first
        // would leave its pointers dangling.
        expectRow(ack, {"接收", "65", "0x10", acked.toUtf8().constData(), qPrintable(count), "正确", "12.5"});
        EXPECT_EQ(ack.kind, FrameKind::WriteAck);
    }
}

TEST(MonitorRows, FailuresStandOutWithWhatWentWrong)
{
    const modbus::Request read4100 = modbus::Request::read(kAddress, 0x04, 0x4100, 22);
    // A write, so that the table can hold a refusal of function 0x10 and an acknowledgement that
    // belongs to other registers.
    const modbus::Request mask = write(0x301A, 30);
    struct Case {
        const char *name;
        modbus::Request request;
        QByteArray reply;
        FrameKind kind;
        Expected row;
    };
    // Each reply departs from the right one in a single way. Code 7 has no text of its own and is
    // shown as a number; refusals leave the register column empty. The frame of 21 registers is
    // well formed and its CRC is right, so it is its length against the 22 asked for that condemns
    // it.
    const Case cases[] = {
        {"exception to a write",
         mask,
         exception(kAddress, 0x90, 4),
         FrameKind::Exception,
         {"接收", "65", "0x90", "异常应答：04-写寄存器错误", "", "正确", "12.5"}},
        {"exception to a read",
         read4100,
         exception(kAddress, 0x84, 2),
         FrameKind::Exception,
         {"接收", "65", "0x84", "异常应答：02-寄存器地址+寄存器数量错误", "", "正确", "12.5"}},
        {"exception without a text",
         read4100,
         exception(kAddress, 0x84, 7),
         FrameKind::Exception,
         {"接收", "65", "0x84", "异常应答：异常码07", "", "正确", "12.5"}},
        {"bad CRC",
         read4100,
         corrupt(readReply(kAddress, 0x04, zeros(22))),
         FrameKind::CrcError,
         {"接收", "65", "0x04", "CRC错误", "22", "错误", "12.5"}},
        {"wrong address",
         read4100,
         readReply(66, 0x04, zeros(22)),
         FrameKind::WrongAddress,
         {"接收", "66", "0x04", "地址错误：来自地址66", "22", "正确", "12.5"}},
        {"another function",
         read4100,
         readReply(kAddress, 0x03, zeros(22)),
         FrameKind::Mismatch,
         {"接收", "65", "0x03", "与请求不符", "22", "正确", "12.5"}},
        {"wrong length",
         read4100,
         readReply(kAddress, 0x04, zeros(21)),
         FrameKind::Mismatch,
         {"接收", "65", "0x04", "长度错误", "21", "正确", "12.5"}},
        {"another write echoed",
         mask,
         writeAck(kAddress, 0x3000, 4),
         FrameKind::Mismatch,
         {"接收", "65", "0x10", "与请求不符", "4", "正确", "12.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TrafficRecorder rec;
        const FrameRecord &row = exchange(rec, c.request, c.reply);
        expectRow(row, c.row);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_TRUE(isFailure(row.kind));
        // The bytes are shown as they came, even when the frame was rejected.
        EXPECT_EQ(FrameDecoder::column(row, ColBytes), FrameDecoder::hex(c.reply));
    }
}

TEST(MonitorRows, TimeOutNotSentAndUnaskedFrames)
{
    TrafficRecorder rec;
    const modbus::Request read4100 = modbus::Request::read(kAddress, 0x04, 0x4100, 22);
    rec.requestSent(at(), read4100);
    rec.replyMissing(at(248), read4100, 248'000);
    rec.requestNotSent(at(300), read4100, QStringLiteral("串口已关闭"));
    const QByteArray stray = readReply(kAddress, 0x04, zeros(2));
    // A frame nobody asked for has no request to be judged against and no round trip; the -1
    // leaves that column empty.
    rec.frameReceived(at(400), stray, modbus::judgeReply(nullptr, stray), nullptr, -1);

    const FrameRecord &timeout = *rec.store().find(1);
    // The register count is taken from the request, as nothing came back. The CRC column is empty
    // for the same reason.
    expectRow(timeout, {"超时", "65", "0x04", "超时无应答：读41XX【测量数据】4100-4115", "22", "", "248.0"});
    EXPECT_EQ(timeout.kind, FrameKind::Timeout);
    EXPECT_EQ(FrameDecoder::column(timeout, ColBytes), QString());

    const FrameRecord &notSent = *rec.store().find(2);
    // The unsent request was already built, so its own CRC can be shown as correct, unlike the
    // time-out, which has no bytes. The reason follows in brackets.
    expectRow(notSent, {"未发出", "65", "0x04", "未发出：读41XX【测量数据】4100-4115（串口已关闭）", "22", "正确", ""});
    EXPECT_EQ(notSent.kind, FrameKind::NotSent);

    const FrameRecord &unasked = *rec.store().find(3);
    // The function and the 2 registers are read from the frame itself. It is filed as a mismatch,
    // so it counts among the failures.
    expectRow(unasked, {"接收", "65", "0x04", "无对应请求", "2", "正确", ""});
    EXPECT_EQ(unasked.kind, FrameKind::Mismatch);
}

TEST(MonitorRows, TimeAndBytes)
{
    TrafficRecorder rec;
    // Address 41, function 03, start 30 00 and count 00 38, which is 56, each high byte first; the
    // CRC follows with its low byte first.
    rec.requestSent(at(), modbus::Request::read(kAddress, 0x03, 0x3000, 56));
    const FrameRecord &r = *rec.store().find(0);
    // The date is left out unless asked for.
    EXPECT_EQ(FrameDecoder::column(r, ColTime), QStringLiteral("10:15:02.113"));
    EXPECT_EQ(FrameDecoder::column(r, ColTime, true), QStringLiteral("2024-05-06 10:15:02.113"));
    // The system's own example: a read of Block3000 at address 65.
    EXPECT_EQ(FrameDecoder::column(r, ColBytes), QStringLiteral("41 03 30 00 00 38 45 D8"));
}

TEST(MonitorRows, CountersCountEachKindAndTheRoundTrips)
{
    TrafficRecorder rec;
    const modbus::Request read4000 = modbus::Request::read(kAddress, 0x04, 0x4000, 44);
    rec.requestSent(at(), read4000);
    rec.frameReceived(at(10), readReply(kAddress, 0x04, zeros(44)),
                      modbus::judgeReply(&read4000, readReply(kAddress, 0x04, zeros(44))), &read4000, 10'000);
    rec.requestSent(at(20), read4000);
    // A refusal is still an answer: it counts as an exception and its 30 ms go into the round
    // trips.
    rec.frameReceived(at(50), exception(kAddress, 0x84, 2), modbus::judgeReply(&read4000, exception(kAddress, 0x84, 2)),
                      &read4000, 30'000);
    rec.requestSent(at(60), read4000);
    const QByteArray bad = corrupt(readReply(kAddress, 0x04, zeros(44)));
    // Two wrong frames arrive for the third request, and both are counted, each under its own
    // fault. Their 9 and 14 ms stay out of the round trips.
    rec.frameReceived(at(70), bad, modbus::judgeReply(&read4000, bad), &read4000, 9'000);
    const QByteArray other = readReply(66, 0x04, zeros(44));
    rec.frameReceived(at(75), other, modbus::judgeReply(&read4000, other), &read4000, 14'000);
    // This time-out ends the request whose bad replies have just been counted, so it adds nothing
    // to the time-outs. The next request hears nothing at all and gives the one that is expected.
    rec.replyMissing(at(300), read4000, 240'000);
    rec.requestSent(at(305), read4000);
    rec.replyMissing(at(560), read4000, 250'000);
    rec.requestNotSent(at(570), read4000, QStringLiteral("x"));

    const TrafficCounters &c = rec.counters();
    // The request that never left is counted apart and not among the four sent.
    EXPECT_EQ(c.sent, 4);
    // Good, refused, corrupt and from another address: whatever arrived counts as received.
    EXPECT_EQ(c.received, 4);
    EXPECT_EQ(c.exceptions, 1);
    EXPECT_EQ(c.crcErrors, 1);
    EXPECT_EQ(c.wrongAddress, 1);
    EXPECT_EQ(c.timeouts, 1);
    EXPECT_EQ(c.notSent, 1);
    EXPECT_EQ(c.mismatches, 0);
    // Only replies that answered count for the round trip.
    EXPECT_EQ(c.roundTrips, 2);
    // The mean of 10 and 30 ms. With the two rejected frames it would be 63 / 4 = 15.75.
    EXPECT_DOUBLE_EQ(c.meanRoundTripMs(), 20.0);
    EXPECT_DOUBLE_EQ(c.worstRoundTripMs(), 30.0);

    // Clearing empties the rows and sets the counters back together, so the two keep telling of
    // the same traffic.
    rec.clear();
    EXPECT_EQ(rec.store().size(), 0);
    EXPECT_EQ(rec.counters().sent, 0);
}

// A bad reply is dropped and its request then times out: one bad exchange,
// one fault, counted under what was wrong with the reply.
TEST(MonitorRows, ABadReplyAndTheTimeOutOfItsRequestAreOneFault)
{
    TrafficRecorder rec;
    const modbus::Request read4000 = modbus::Request::read(kAddress, 0x04, 0x4000, 44);
    const QByteArray badCrc = corrupt(readReply(kAddress, 0x04, zeros(44)));
    const QByteArray otherAddress = readReply(66, 0x04, zeros(44));
    int ms = 0;
    for (const QByteArray &bad : {badCrc, badCrc, badCrc, otherAddress, otherAddress}) {
        // The order matters: request, bad reply, then the time-out of the same request. The
        // recorder has to remember that the open request has had its fault until the time-out
        // comes.
        rec.requestSent(at(ms), read4000);
        rec.frameReceived(at(ms + 20), bad, modbus::judgeReply(&read4000, bad), &read4000, 20'000);
        rec.replyMissing(at(ms + 500), read4000, 500'000);
        // A step of 600 ms puts the next request after the time-out at 500, so time runs forwards.
        ms += 600;
    }
    // A request that heard nothing is a time-out.
    rec.requestSent(at(ms), read4000);
    rec.replyMissing(at(ms + 500), read4000, 500'000);

    const TrafficCounters &c = rec.counters();
    // Six requests timed out in all, but five had a bad reply first. Counting those twice would
    // give 6 time-outs in place of 1.
    EXPECT_EQ(c.crcErrors, 3);
    EXPECT_EQ(c.wrongAddress, 2);
    EXPECT_EQ(c.timeouts, 1);
}

} // namespace

// The English window shows the same rows in English: the request in the
// system's terms, the verdict, the direction and the header; the refusal's
// own text and a port's reason are shown in English too.
TEST(MonitorRows, TheEnglishWindowReadsTheSameRowsInEnglish)
{
    // Set for the whole program and put back at the end, because the other tests expect Chinese.
    tk::setLanguage(tk::Language::English);
    TrafficRecorder rec;
    const modbus::Request read4000 = modbus::Request::read(kAddress, 0x04, 0x4000, 44);
    // The two exchanges give records 0 to 3, the time-out 4 and 5, and the unsent request 6, which
    // is the order of both tables below.
    exchange(rec, read4000, readReply(kAddress, 0x04, zeros(44)));
    const modbus::Request mask = write(0x301A, 30);
    exchange(rec, mask, exception(kAddress, 0x90, 4));
    rec.requestSent(at(), read4000);
    rec.replyMissing(at(248), read4000, 248'000);
    rec.requestNotSent(at(300), read4000, QStringLiteral("port not open"));

    const char *const whats[] = {
        "Read 40XX [Status and beams] 4000-402B",
        "Reply: Read 40XX [Status and beams] 4000-402B",
        "Write 301A-3037 [Mask registers]",
        "Exception reply: 04-failed to write the registers",
        "Read 40XX [Status and beams] 4000-402B",
        "No reply in time: Read 40XX [Status and beams] 4000-402B",
        "Not sent: Read 40XX [Status and beams] 4000-402B (port not open)",
    };
    // The loop takes its length from the texts above, so the two arrays must stay equally long.
    const char *const directions[] = {"Sent", "Received", "Sent", "Received", "Sent", "Timeout", "Not sent"};
    for (std::uint64_t seq = 0; seq < std::size(whats); ++seq) {
        SCOPED_TRACE(seq);
        const FrameRecord &r = *rec.store().find(seq);
        EXPECT_EQ(FrameDecoder::column(r, ColWhat), QString::fromUtf8(whats[seq]));
        EXPECT_EQ(FrameDecoder::column(r, ColDirection), QString::fromUtf8(directions[seq]));
    }
    EXPECT_EQ(FrameDecoder::column(*rec.store().find(0), ColCrc), QStringLiteral("OK"));
    EXPECT_EQ(FrameDecoder::header().value(ColTime), QStringLiteral("Time"));
    EXPECT_EQ(FrameDecoder::header().value(ColRoundTrip), QStringLiteral("RTT (ms)"));

    tk::setLanguage(tk::Language::Chinese);
    // The record was made while English was set and now reads in Chinese: the text is put together
    // when the column is asked for, so switching the language changes old rows too.
    EXPECT_EQ(FrameDecoder::column(*rec.store().find(2), ColWhat), QStringLiteral("写301A-3037【屏蔽寄存器】"));
}

namespace {

// The MBAP frame of an RTU frame under the transaction id, without its CRC.
QByteArray mbap(int transaction, const QByteArray &rtu)
{
    // The last two bytes of an RTU frame are its CRC; what is left begins with the address, which
    // serves as the unit id.
    const QByteArray unitAndPdu = rtu.left(rtu.size() - 2);
    // Transaction id, protocol id 0, then the length, which counts the unit id and all after it.
    // Its high byte is fixed at 0, so this holds for up to 255 bytes; the 56 registers used below
    // need 3 + 112 = 115.
    return bytes({transaction >> 8, transaction & 0xFF, 0, 0, 0, int(unitAndPdu.size())}) + unitAndPdu;
}

} // namespace

// A gateway's frames are read through their MBAP header: the unit id is the
// address, the transaction id comes first, and there is no CRC to check.
TEST(MonitorRows, AGatewaysFramesAreDecodedThroughTheirHeader)
{
    // The request goes out as transaction 6, and a reply has to bring the same number back.
    const modbus::Request read = modbus::Request::read(kAddress, 0x03, 0x3000, 56).forGateway(6);
    // The row begins with the transaction id the frame itself carries, so the late reply reads 5
    // first and then names the 6 that was awaited. Codes 0A and 0B come from the gateway and not
    // from the device behind it, and their rows say so.
    const struct {
        const char *name;
        QByteArray reply;
        Expected row;
        FrameKind kind;
    } cases[] = {
        {"the registers",
         mbap(6, readReply(kAddress, 0x03, zeros(56))),
         {"接收", "65", "0x03", "事务6 应答：读30XX【设置寄存器】3000-3037", "56", "无（MBAP）", "12.5"},
         FrameKind::ReadReply},
        {"target failed",
         mbap(6, exception(kAddress, 0x83, 0x0B)),
         {"接收", "65", "0x83", "事务6 网关异常：0B-网关目标设备无响应", "", "无（MBAP）", "12.5"},
         FrameKind::Exception},
        {"path unavailable",
         mbap(6, exception(kAddress, 0x83, 0x0A)),
         {"接收", "65", "0x83", "事务6 网关异常：0A-网关路径不可用", "", "无（MBAP）", "12.5"},
         FrameKind::Exception},
        {"a late reply",
         mbap(5, readReply(kAddress, 0x03, zeros(56))),
         {"接收", "65", "0x03", "事务5 事务号不符：5（等待6）", "56", "无（MBAP）", "12.5"},
         FrameKind::Mismatch},
        {"another unit",
         mbap(6, readReply(66, 0x03, zeros(56))),
         {"接收", "66", "0x03", "事务6 地址错误：来自地址66", "56", "无（MBAP）", "12.5"},
         FrameKind::WrongAddress},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TrafficRecorder rec;
        const FrameRecord &reply = exchange(rec, read, c.reply);
        // The request has no CRC either, and its column says that there is none to check instead
        // of staying empty.
        expectRow(*rec.store().find(0),
                  {"发送", "65", "0x03", "事务6 读30XX【设置寄存器】3000-3037", "56", "无（MBAP）", ""});
        expectRow(reply, c.row);
        EXPECT_EQ(reply.kind, c.kind);
    }
}
