/*
 * Checks the curtain as a Modbus RTU slave: which frames it answers, what the replies contain and
 * which requests it refuses. Raw frames go straight into receive() on a fresh curtain in each
 * test, with no line or timing between, and the tests then compare the reply with the registers. A
 * table of bad requests pairs each with its exception code and also proves that a refusal leaves
 * the configuration as it was. The final test covers finding a frame's length while its bytes are
 * still arriving.
 */
#include "SimFrames.h"

#include "sim/Curtain.h"
#include "sim/ModbusSlave.h"

#include <gtest/gtest.h>

using simtest::readRequest;
using simtest::replyRegisters;
using simtest::writeRequest;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// The curtain's reply to one frame, or an empty array when it keeps quiet.
QByteArray ask(sim::Curtain &curtain, const QByteArray &frame)
{
    // An exception is still a reply and comes back as bytes; empty means that nothing was sent.
    const auto reply = curtain.receive(frame);
    return reply ? reply->bytes : QByteArray();
}

TEST(ModbusSlave, ReadsWholeAndPartialBlocks)
{
    sim::Curtain curtain;
    // The program's read of Block3000 at address 65 and its reply.
    const QByteArray reply = ask(curtain, hex("41033000003845D8"));
    // Address, function, byte count and two CRC bytes make 5; 56 registers (0x38) of two bytes
    // make 112, the 0x70 in the header.
    ASSERT_EQ(reply.size(), 5 + 112);
    EXPECT_EQ(reply.left(3), hex("410370"));
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
    EXPECT_EQ(replyRegisters(reply).mid(0, 4), (QList<quint16>{0x0001, 0x0103, 0x0002, 0x0201}));

    // The auto-address probe: one register at 0x3100.
    EXPECT_EQ(ask(curtain, readRequest(65, 0x03, 0x3100, 1)), sim::ModbusSlave::withCrc(hex("4103020041")));

    const QByteArray versions = ask(curtain, readRequest(65, 0x04, 0x4300, 7));
    EXPECT_EQ(replyRegisters(versions).last(), 0x0702);
}

TEST(ModbusSlave, WritesAreAcknowledgedAndStored)
{
    sim::Curtain curtain;
    const QByteArray request = writeRequest(65, 0x3000, {0x0002, 0x0205, 0x0108, 0x0C0B});
    EXPECT_EQ(ask(curtain, request), sim::ModbusSlave::withCrc(request.left(6)));
    EXPECT_EQ(curtain.registers().values(0x3000, 4), (QList<quint16>{0x0002, 0x0205, 0x0108, 0x0C0B}));

    // The mask fills 0x301A to 0x3037, 30 registers of 16 beams for 480 beams; one bit set in each
    // masks 30 of them.
    const QByteArray mask = writeRequest(65, 0x301A, QList<quint16>(30, 0x0001));
    ASSERT_FALSE(ask(curtain, mask).isEmpty());
    EXPECT_EQ(curtain.maskedBeams().count(true), 30);
}

TEST(ModbusSlave, KeepsQuietForOtherAddressesAndBadFrames)
{
    sim::Curtain curtain;
    EXPECT_TRUE(ask(curtain, readRequest(66, 0x03, 0x3000, 56)).isEmpty());
    QByteArray damaged = readRequest(65, 0x03, 0x3000, 56);
    // Byte 7 is the last CRC byte, so the request itself is sound and only the checksum fails.
    damaged[7] = static_cast<char>(damaged.at(7) ^ 1);
    EXPECT_TRUE(ask(curtain, damaged).isEmpty());
    EXPECT_TRUE(ask(curtain, hex("41")).isEmpty());
    EXPECT_TRUE(ask(curtain, readRequest(0, 0x03, 0x3000, 4)).isEmpty()); // a broadcast read
}

TEST(ModbusSlave, BroadcastWritesAreCarriedOutSilently)
{
    sim::Curtain curtain;
    // No slave answers a broadcast, so the register is the only proof that the write arrived.
    EXPECT_TRUE(ask(curtain, writeRequest(0, 0x3003, {0x0302})).isEmpty());
    EXPECT_EQ(curtain.reg(0x3003), 0x0302);
}

struct ExceptionCase {
    const char *name;
    QByteArray request;
    int code;
};

class ModbusExceptions : public testing::TestWithParam<ExceptionCase> {};

TEST_P(ModbusExceptions, RefusalsCarryTheirCode)
{
    const ExceptionCase &c = GetParam();
    sim::Curtain curtain;
    // Taken before the request, to show afterwards that a refused write was not stored in part.
    const QList<quint16> before = curtain.registers().values(0x3000, 56);
    const QByteArray reply = ask(curtain, c.request);
    ASSERT_EQ(reply.size(), 5) << c.name;
    // The casts are needed where char is signed: 0x83 would otherwise compare as -125.
    EXPECT_EQ(static_cast<quint8>(reply.at(1)), static_cast<quint8>(c.request.at(1)) | 0x80) << c.name;
    EXPECT_EQ(reply.at(2), c.code) << c.name;
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
    EXPECT_EQ(curtain.registers().values(0x3000, 56), before) << c.name << " changed the configuration";
}

// Puts a false byte count into a write request. The old CRC is cut off and a new one computed,
// because a frame with a bad CRC would be met with silence instead of exception 3.
QByteArray withByteCount(QByteArray request, int byteCount)
{
    request.chop(2);
    request[6] = static_cast<char>(byteCount);
    return sim::ModbusSlave::withCrc(request);
}

// Code 1 stands for an unknown function, 2 for registers outside a block or of the wrong kind, 3
// for a malformed count, and 4 for a well-formed request whose values or timing the curtain
// rejects. Some cases sit right on a limit: Block3000 ends at 0x3037, so three registers from
// 0x3036 reach one too far; 126 is one more than a Modbus read may ask for; 4096 is one above the
// 12-bit maximum. Each frame has a valid CRC, so that it gets as far as the check it is meant to
// fail.
const ExceptionCase kExceptions[] = {
    {"unknown_function", sim::ModbusSlave::withCrc(hex("4105300000FF")), 1},
    {"read_count_zero", readRequest(65, 0x03, 0x3000, 0), 3},
    {"read_count_126", readRequest(65, 0x04, 0x4000, 126), 3},
    {"write_byte_count_wrong", withByteCount(writeRequest(65, 0x3003, {0x0201}), 4), 3},
    {"read_past_block_end", readRequest(65, 0x03, 0x3036, 3), 2},
    {"read_between_blocks", readRequest(65, 0x03, 0x3038, 1), 2},
    {"holding_read_of_input_block", readRequest(65, 0x03, 0x4000, 44), 2},
    {"input_read_of_holding_block", readRequest(65, 0x04, 0x3000, 56), 2},
    {"write_to_input_block", writeRequest(65, 0x4000, {1}), 2},
    {"scan_method_9", writeRequest(65, 0x3000, {0x0009}), 4},
    {"gain_3", writeRequest(65, 0x3001, {0x0303}), 4},
    {"span_not_rising", writeRequest(65, 0x3008, {100, 100}), 4},
    {"span_above_12_bits", writeRequest(65, 0x3009, {4096}), 4},
    {"discrete_levels_out_of_order", writeRequest(65, 0x3010, {10, 400, 10, 300}), 4},
    {"demodulation_above_250", writeRequest(65, 0x300F, {251}), 4},
    {"address_0", writeRequest(65, 0x3100, {0x0000}), 4},
    {"baud_code_3", writeRequest(65, 0x3101, {0x0003}), 4},
    {"calibration_wrong_code", writeRequest(65, 0x3200, {0x55AA, 0xAA56, 1, 1}), 4},
    {"calibration_incomplete", writeRequest(65, 0x3200, {0x55AA, 0xAA55, 1}), 4},
    {"calibration_stop_while_idle", writeRequest(65, 0x3200, {0x55AA, 0xAA55, 1, 3}), 4},
};

INSTANTIATE_TEST_SUITE_P(Table, ModbusExceptions, testing::ValuesIn(kExceptions),
                         [](const testing::TestParamInfo<ExceptionCase> &info) { return info.param.name; });

TEST(ModbusSlave, RequestLengthFromTheHeader)
{
    // 0 means that more bytes are needed before the length is known.
    EXPECT_EQ(sim::ModbusSlave::requestLength(hex("41")), 0);
    // A read request has a fixed length of 8, so the function byte is enough.
    EXPECT_EQ(sim::ModbusSlave::requestLength(hex("4103")), 8);
    // A write's length depends on its byte count in byte 6, which has not arrived yet.
    EXPECT_EQ(sim::ModbusSlave::requestLength(hex("41103000")), 0);
    // Seven header bytes, four registers of two bytes and two CRC bytes: 7 + 8 + 2 = 17.
    EXPECT_EQ(sim::ModbusSlave::requestLength(writeRequest(65, 0x3000, {1, 2, 3, 4})), 17);
    // -1 marks a function whose length cannot be told, so waiting for more bytes would not help.
    EXPECT_EQ(sim::ModbusSlave::requestLength(hex("4105")), -1);
}

} // namespace
