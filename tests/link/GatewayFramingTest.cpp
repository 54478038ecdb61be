// Modbus TCP gateways: requests in MBAP framing, replies matched by their
// header (transaction id, protocol id, length, unit id) before their PDU,
// the gateway's own exceptions, and the TCP stream cut into frames.

#include "app/serial_fakes.h"
#include "link/CSerialPort.h"
#include "link/MbapFrame.h"
#include "link/ModbusMaster.h"
#include "link/PortName.h"
#include "link/ReplyJudgement.h"
#include "link/TcpSerialBackend.h"
#include "sim/SimBackend.h"
#include "support/ModbusBytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modbus_bytes;
using modbus::ModbusMaster;
using modbus::Request;
using modbus::Verdict;

namespace {

// The MBAP frame of an RTU frame (its CRC left off) under a header with
// the transaction id, protocol id and length given; length -1: the right one.
QByteArray mbap(int transaction, const QByteArray &rtu, int protocol = 0, int length = -1)
{
    // The length field counts the unit id and the PDU, not the six bytes ahead of them. A reply
    // with 44 registers is 93 bytes in RTU, so n is 91 and the whole MBAP frame 97.
    const QByteArray unitAndPdu = rtu.left(rtu.size() - 2);
    const int n = length < 0 ? int(unitAndPdu.size()) : length;
    return bytes({transaction >> 8, transaction & 0xFF, protocol >> 8, protocol & 0xFF, n >> 8, n & 0xFF}) + unitAndPdu;
}

// One register per element, though the type is wider: the write test expects them on the wire as
// 00 41, 00 01, 00 00 under a byte count of 6.
const std::int32_t kValues[3] = {0x0041, 0x0001, 0x0000};

} // namespace

TEST(GatewayFraming, ARequestForAGatewayCarriesTheMbapHeaderAndNoCrc)
{
    // Length 6 is the unit id, the function code, two bytes of start and two of count; 65 is 0x41
    // and 56 registers are 0x38.
    EXPECT_EQ(Request::read(65, 0x03, 0x3000, 56).forGateway(1).frame,
              bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x41, 0x03, 0x30, 0x00, 0x00, 0x38}));
    // Length 0x0D is 13: unit id, function code, start and count make 6, the byte count 1 and the
    // three registers 6. The transaction id 0x1234 shows that its high byte goes first.
    const Request write = Request::write(65, 0x3100, kValues, 3).forGateway(0x1234);
    EXPECT_EQ(write.frame, bytes({0x12, 0x34, 0x00, 0x00, 0x00, 0x0D, 0x41, 0x10, 0x31, 0x00, 0x00, 0x03, 0x06, 0x00,
                                  0x41, 0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(write.transactionId, 0x1234);
    EXPECT_EQ(write.framing, modbus::Framing::Mbap);
    // Framed again, it keeps one header.
    EXPECT_EQ(write.forGateway(7).frame.size(), write.frame.size());
}

TEST(GatewayFraming, EachReplyIsMatchedByItsHeaderThenItsPdu)
{
    // The two requests have different transaction ids, so each row must build its reply with the
    // id of its own request, 9 or 10, unless a wrong id is the point.
    const Request read = Request::read(65, 0x04, 0x4000, 44).forGateway(9);
    const Request write = Request::write(65, 0x3100, kValues, 3).forGateway(10);
    const QByteArray registers = readReply(65, 0x04, counting(44));
    const QByteArray ack = withCrc(bytes({65, 0x10, 0x31, 0x00, 0x00, 0x03}));
    // Most rows spoil one thing in an otherwise good reply, so the verdict names the check that
    // caught it. The right length for the registers is 91, hence 92 and 90 on either side of it.
    // In the exception rows, codes 0x0A and 0x0B are the gateway's own, while 0x02 comes from the
    // unit behind it.
    const struct {
        const char *name;
        Request request;
        QByteArray frame;
        Verdict verdict;
    } cases[] = {
        {"the registers asked for", read, mbap(9, registers), Verdict::ReadReply},
        {"a late reply to the request before", read, mbap(8, registers), Verdict::WrongTransaction},
        {"another protocol id", read, mbap(9, registers, 1), Verdict::HeaderError},
        {"a length field longer than the frame", read, mbap(9, registers, 0, 92), Verdict::HeaderError},
        {"a length field shorter than the frame", read, mbap(9, registers, 0, 90), Verdict::HeaderError},
        {"a header alone", read, mbap(9, registers).left(7), Verdict::HeaderError},
        {"another unit id", read, mbap(9, readReply(66, 0x04, counting(44))), Verdict::WrongAddress},
        {"fewer registers than asked", read, mbap(9, readReply(65, 0x04, counting(22))), Verdict::LengthError},
        {"a byte count the length does not hold", read,
         [&] {
             // Byte 8 follows the six header bytes, the unit id and the function code: it is the
             // PDU's byte count, really 88. The header's length stays right, so the fault shows
             // only in the PDU and gives LengthError, not HeaderError.
             QByteArray f = mbap(9, registers);
             f[8] = char(90);
             return f;
         }(),
         Verdict::LengthError},
        {"the curtain's exception", read, mbap(9, withCrc(bytes({65, 0x84, 0x02}))), Verdict::ExceptionReply},
        {"path unavailable", read, mbap(9, withCrc(bytes({65, 0x84, 0x0A}))), Verdict::GatewayFailure},
        {"target failed to respond", write, mbap(10, withCrc(bytes({65, 0x90, 0x0B}))), Verdict::GatewayFailure},
        {"the acknowledgement", write, mbap(10, ack), Verdict::WriteAck},
        {"an acknowledgement of another start", write, mbap(10, withCrc(bytes({65, 0x10, 0x30, 0x00, 0x00, 0x03}))),
         Verdict::Mismatch},
        {"an RTU reply on a gateway's connection", read, registers, Verdict::HeaderError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modbus::judgeReply(&c.request, c.frame).verdict, c.verdict);
    }
    // The gateway's failure carries the request's transaction id, so it counts as an answer
    // although no data came, and its code is kept for the caller.
    const modbus::Judgement failed = modbus::judgeReply(&write, mbap(10, withCrc(bytes({65, 0x90, 0x0B}))));
    EXPECT_EQ(failed.exceptionCode, 0x0B);
    EXPECT_TRUE(failed.answersRequest());
}

TEST(GatewayFraming, PortNamesSayTheFramingAndTheGatewaysPortIs502UnlessGiven)
{
    const struct {
        const char *name;
        bool valid;
        const char *host;
        quint16 port;
    } cases[] = {
        {"modbus-tcp://10.0.0.7", true, "10.0.0.7", 502},
        {"MODBUS-TCP://10.0.0.7:1502", true, "10.0.0.7", 1502},
        {"modbus-tcp://[::1]", true, "::1", 502},
        {"modbus-tcp://gw.plant.local:5020", true, "gw.plant.local", 5020},
        {"modbus-tcp://10.0.0.7:", false, "", 0},
        {"modbus-tcp://10.0.0.7:70000", false, "", 0},
        {"modbus-tcp://", false, "", 0},
        {"modbus-tcp://10.0.0.7/unit/3", false, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        const serial::PortName port(name);
        // These hold for the rows with a bad address too: the scheme alone decides the kind, so a
        // mistyped gateway is not taken for a local serial port.
        EXPECT_TRUE(port.isNetwork());
        EXPECT_EQ(port.kind(), serial::PortName::Kind::Gateway);
        // Host and port are compared only for valid names; the empty host and port 0 in the other
        // rows are fillers.
        ASSERT_EQ(port.hasAddress(), c.valid);
        if (c.valid) {
            EXPECT_EQ(port.host(), QLatin1String(c.host));
            EXPECT_EQ(port.tcpPort(), c.port);
        }
    }
    const struct {
        const char *name;
        serial::PortName::Kind kind;
    } others[] = {
        {"tcp://10.0.0.7:4001", serial::PortName::Kind::SerialServer},
        {"TCP://10.0.0.7:4001", serial::PortName::Kind::SerialServer},
        {"/dev/ttyUSB0", serial::PortName::Kind::Serial},
        {"COM3", serial::PortName::Kind::Serial},
    };
    for (const auto &other : others)
        EXPECT_EQ(serial::PortName(QLatin1String(other.name)).kind(), other.kind) << other.name;
}

namespace {

// Keeps what the master reports, so that a test can look at it afterwards. Unsent requests and
// missing replies leave no trace here.
class Journal : public ModbusMaster::Listener {
public:
    // The copy holds the frame and the transaction id the master gave the request; tests read the
    // id back from here to build matching replies.
    void requestSent(const Request &r) override { sent << r; }
    void requestNotSent(const Request &, const QString &) override {}
    void frameReceived(const QByteArray &frame, const modbus::Judgement &j, const Request *) override
    {
        frames << frame;
        verdicts << j.verdict;
    }
    void replyMissing(const Request &) override {}

    QList<Request> sent;
    QList<QByteArray> frames;
    QList<Verdict> verdicts;
};

// The backend is a parameter so that the same set-up serves replies fed in by hand and replies
// made by the simulation.
template <typename Backend>
class GatewayMaster : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port takes ownership of the backend, so the raw pointer is taken before the move and
        // stays good only as long as the port lives. The master refers to the port and is declared
        // after it, so it is destroyed first.
        auto owned = std::make_unique<Backend>();
        line = owned.get();
        port = std::make_unique<CSerialPort>(std::move(owned));
        master = std::make_unique<ModbusMaster>(*port);
        master->setListener(&journal);
    }
    void open(const QString &name)
    {
        // The port's name decides the framing: under a modbus-tcp name the master turns plain
        // requests into MBAP frames itself.
        ASSERT_TRUE(port->InitPort(
            [this](const std::uint8_t *b, const RxChunkInfo &info) { master->onRxChunk(b, int(info.byteCount)); }, name,
            19200, 'n'));
        port->StartMonitoring();
    }
    // Hands the bytes to the master as one chunk, past the port and the backend, so a test chooses
    // exactly where the stream is cut.
    void arrive(const QByteArray &b)
    {
        master->onRxChunk(reinterpret_cast<const std::uint8_t *>(b.constData()), int(b.size()));
    }

    Backend *line = nullptr;
    std::unique_ptr<CSerialPort> port;
    std::unique_ptr<ModbusMaster> master;
    Journal journal;
};

using GatewayMasterByHand = GatewayMaster<NullBackend>;
using GatewayMasterOnSimulatedGateway = GatewayMaster<sim::SimBackend>;

} // namespace

TEST_F(GatewayMasterByHand, EveryRequestHasATransactionIdOfItsOwnAndTheWireSeesTheMbapFrame)
{
    open(QStringLiteral("modbus-tcp://10.0.0.7"));
    const Request read = Request::read(65, 0x04, 0x4300, 7);
    ASSERT_TRUE(master->send(read, 31));
    // The answer ends the first exchange, which leaves the line free for the second send.
    arrive(mbap(journal.sent.last().transactionId, readReply(65, 0x04, counting(7))));
    ASSERT_TRUE(master->send(read, 31));
    ASSERT_EQ(journal.sent.size(), 2);
    EXPECT_NE(journal.sent[0].transactionId, journal.sent[1].transactionId);
    EXPECT_EQ(line->written, (QList<QByteArray>{journal.sent[0].frame, journal.sent[1].frame}));
    // Six header bytes, the unit id and five bytes of PDU; an RTU request would be 8 bytes with
    // its CRC.
    EXPECT_EQ(line->written[0].size(), 12);
}

// A late reply and the awaited one in one chunk: each is cut at the length
// its header gives, the first dropped, the second taken at once.
TEST_F(GatewayMasterByHand, ALateReplyAheadOfTheAwaitedOneIsDroppedAndTheAwaitedOneTaken)
{
    open(QStringLiteral("modbus-tcp://10.0.0.7"));
    ASSERT_TRUE(master->send(Request::read(65, 0x04, 0x4300, 7), 31));
    const std::uint16_t id = journal.sent.last().transactionId;
    const QByteArray reply = readReply(65, 0x04, counting(7));
    // The late exception is 9 bytes long. Ten of the awaited reply's 23 bytes follow it, enough
    // for its whole header but not for the frame.
    arrive(mbap(id - 1, withCrc(bytes({65, 0x84, 0x0B}))) + mbap(id, reply).left(10));
    EXPECT_EQ(journal.verdicts, QList<Verdict>{Verdict::WrongTransaction});
    // Dropping the late reply must not end the exchange, or the rest of the awaited one would
    // arrive with no request to match.
    EXPECT_FALSE(master->lineFree());
    arrive(mbap(id, reply).mid(10));
    EXPECT_EQ(journal.verdicts, (QList<Verdict>{Verdict::WrongTransaction, Verdict::ReadReply}));
    EXPECT_EQ(journal.frames.last(), mbap(id, reply));
    EXPECT_TRUE(master->lineFree());
}

// A header whose length cannot be a gateway's is heard out to silence and
// judged whole.
TEST_F(GatewayMasterByHand, AnImpossibleHeaderEndsBySilence)
{
    open(QStringLiteral("modbus-tcp://10.0.0.7"));
    ASSERT_TRUE(master->send(Request::read(65, 0x04, 0x4300, 7), 31));
    // Transaction id and length are right; only the protocol id is 0x0102 where Modbus TCP has 0.
    arrive(mbap(journal.sent.last().transactionId, readReply(65, 0x04, counting(7)), 0x0102));
    EXPECT_TRUE(journal.frames.isEmpty());
    // No more bytes come, so the ticks alone must close the frame; until then nothing is reported.
    for (int i = 0; i < ModbusMaster::kQuietTicksForFrame; ++i)
        master->tick();
    EXPECT_EQ(journal.verdicts, QList<Verdict>{Verdict::HeaderError});
    // A frame with a bad header does not answer the request, so the master goes on waiting.
    EXPECT_FALSE(master->lineFree());
}

TEST_F(GatewayMasterOnSimulatedGateway, ReadsThroughTheGatewayAndAnotherUnitIsTheGatewaysFailure)
{
    // The simulated backend gets the name first, and the port is then opened under the name the
    // backend reports.
    line->setPortName(QStringLiteral("modbus-tcp://gateway"));
    open(line->portName());
    // Runs one request to its first frame. The journal is cleared so that each call sees only its
    // own reply, and the line ticks before the master. After 100 rounds without a frame the lists
    // stay empty and the comparison after the call fails.
    const auto exchange = [this](int address) {
        journal.frames.clear();
        journal.verdicts.clear();
        EXPECT_TRUE(master->send(Request::read(address, 0x04, 0x4000, 44), 100));
        for (int i = 0; i < 100 && journal.frames.isEmpty(); ++i) {
            line->tick();
            master->tick();
        }
    };
    exchange(65);
    // Stops the test on a mismatch; a verdict is stored together with its frame, so frames[0]
    // exists below.
    ASSERT_EQ(journal.verdicts, QList<Verdict>{Verdict::ReadReply});
    EXPECT_EQ(journal.frames[0].size(), 7 + 2 + 88);
    // No simulated unit answers at 12, so the gateway replies with its own exception, and that
    // frees the line as a real reply would.
    exchange(12);
    EXPECT_EQ(journal.verdicts, QList<Verdict>{Verdict::GatewayFailure});
    EXPECT_TRUE(master->lineFree());
}
