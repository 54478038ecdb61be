/*
 * Checks how the simulated curtain moves to new serial settings, runs a calibration and shows its
 * configuration in registers. The line tests send Modbus frames through the fixture's backend,
 * opened at 19200 without parity, and tick simulated time until the answer is in. Faults and
 * settings changed through curtain() act on the curtain behind that line, so they must be in place
 * before the frame goes out. The last two tests build a curtain straight from its settings and
 * need no line.
 */
#include "LineFixture.h"
#include "SimFrames.h"

#include "sim/ModbusSlave.h"

#include <gtest/gtest.h>

using simtest::readRequest;
using simtest::replyRegisters;
using simtest::writeRequest;

namespace {

class SerialSettingsMove : public simtest::LineFixture {};

// The acknowledgement goes out at the old settings; then the curtain answers
// only at its new address, rate and parity.
TEST_F(SerialSettingsMove, AcknowledgesAtOldSettingsThenMoves)
{
    const QByteArray request = writeRequest(65, 0x3100, {0x0205, 0x0001, 0x0000}); // address 5, even, 9600
    // Holds the acknowledgement back so that the state before it can be seen: three ticks of 8 ms
    // are 24 ms, well short of the 50 ms delay.
    curtain().faults().extraDelayMs = 50;
    line.write(request);
    line.ticks(3);
    EXPECT_EQ(curtain().line().address, 65) << "moved before the acknowledgement was out";
    // collect() gives up after ten quiet ticks, 80 ms, which is longer than what remains of the
    // delay.
    const QByteArray ack = collect();
    curtain().faults().extraDelayMs = 0;
    // A write is acknowledged with its own first six bytes (address, function, start, count) and a
    // new CRC, so the old address 65 is still in it.
    EXPECT_EQ(ack, sim::ModbusSlave::withCrc(request.left(6)));
    EXPECT_EQ(curtain().line(), (sim::LineSettings{5, 9600, 2}));

    EXPECT_TRUE(exchange(readRequest(65, 0x03, 0x3100, 3)).isEmpty());
    EXPECT_TRUE(exchange(readRequest(5, 0x03, 0x3100, 3)).isEmpty()); // still at 19200, no parity

    // The master's port has to follow the curtain to 9600 and even parity before address 5 can be
    // heard.
    line.open(QStringLiteral("ttySIM0"), 9600, 'e');
    const QByteArray reply = exchange(readRequest(5, 0x03, 0x3100, 3));
    ASSERT_FALSE(reply.isEmpty());
    EXPECT_EQ(reply.at(0), 5);
    EXPECT_EQ(replyRegisters(reply), (QList<quint16>{0x0205, 0x0001, 0x0000}));
}

TEST_F(SerialSettingsMove, LostAcknowledgementStillMoves)
{
    // Every reply is dropped, yet the write is carried out: rate code 2 takes effect as 38400
    // although the master hears nothing.
    curtain().faults().drop.everyNth = 1;
    EXPECT_TRUE(exchange(writeRequest(65, 0x3101, {0x0002})).isEmpty());
    EXPECT_EQ(curtain().line().baudRate, 38400);
}

TEST_F(SerialSettingsMove, BroadcastMovesWithoutReply)
{
    // Address 0 is the broadcast; the low byte 0x0C becomes the new address 12.
    EXPECT_TRUE(exchange(writeRequest(0, 0x3100, {0x000C})).isEmpty());
    EXPECT_EQ(curtain().line().address, 12);
}

struct CalibrationCase {
    const char *name;
    bool enters;
    bool succeeds;
    int stateAfterEnter; // 0x3203
    int result;          // low byte of 0x4006 after the stop
};

class CalibrationSequence : public simtest::LineFixture, public testing::WithParamInterface<CalibrationCase> {};

TEST_P(CalibrationSequence, EnterThenStop)
{
    const CalibrationCase &c = GetParam();
    curtain().settings().calibrationEnters = c.enters;
    curtain().settings().calibrationSucceeds = c.succeeds;
    // The two code words come first; the fourth word, stored at 0x3203, is 1 to enter and 3 to
    // stop.
    const QList<quint16> enter{0x55AA, 0xAA55, 1, 1}, stop{0x55AA, 0xAA55, 1, 3};

    ASSERT_EQ(exchange(writeRequest(65, 0x3200, enter)).size(), 8);
    // The acknowledgement is the same whether or not calibration began. Only the read-back tells:
    // 0x3203 turns from the written 1 to 2 when the curtain entered, and stays 1 when it did not.
    EXPECT_EQ(replyRegisters(exchange(readRequest(65, 0x03, 0x3200, 4))),
              (QList<quint16>{0x55AA, 0xAA55, 1, static_cast<quint16>(c.stateAfterEnter)}));
    EXPECT_EQ(curtain().reg(0x4006) & 0xFF, 0);

    const QByteArray stopReply = exchange(writeRequest(65, 0x3200, stop));
    if (!c.enters) {
        EXPECT_EQ(stopReply.at(2), 4) << "a curtain that never entered refuses the stop";
        // No result exists without a calibration, so the result column is not checked for this
        // case.
        return;
    }
    ASSERT_EQ(stopReply.size(), 8);
    EXPECT_FALSE(curtain().inCalibration());
    // The mask is needed because the high byte of 0x4006 carries output state as well.
    EXPECT_EQ(replyRegisters(exchange(readRequest(65, 0x04, 0x4006, 1))).at(0) & 0xFF, c.result);
}

const CalibrationCase kCalibrations[] = {
    {"success", true, true, 2, 1},
    {"failure", true, false, 2, 2},
    {"not_entered", false, true, 1, 0},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CalibrationSequence, testing::ValuesIn(kCalibrations),
                         [](const testing::TestParamInfo<CalibrationCase> &info) { return info.param.name; });

TEST(CurtainCalibration, CommandCodeIsConfigurable)
{
    sim::CurtainSettings settings;
    settings.calibrationCode = {0x1234, 0x5678};
    sim::Curtain curtain(settings);
    // With another code configured, the usual pair is refused with exception 4, found in byte 2 of
    // the reply.
    EXPECT_EQ(curtain.receive(writeRequest(65, 0x3200, {0x55AA, 0xAA55, 1, 1}))->bytes.at(2), 4);
    EXPECT_EQ(curtain.receive(writeRequest(65, 0x3200, {0x1234, 0x5678, 1, 1}))->bytes.size(), 8);
    EXPECT_TRUE(curtain.inCalibration());
}

TEST(CurtainIdentity, SettingsShowInTheRegisters)
{
    sim::CurtainSettings settings;
    settings.beamCount = 96;
    settings.emitterChannels = 98;
    settings.emitterBadChannel = 17;
    settings.receiverBadChannel = 3;
    settings.spacingCode = 20;
    // Does not fit one register: 65538 = 1 * 65536 + 2, so 0x400A holds the low word 2 and 0x400B
    // the high word 1.
    settings.operatingHours = 65538;
    sim::Curtain curtain(settings);
    // The first argument lands in the high byte of 0x4005 and the second in the low byte, giving
    // 0x0312.
    curtain.setErrorCode(3, 0x12);
    EXPECT_EQ(curtain.registers().values(0x4000, 4), (QList<quint16>{98, 17, 96, 3}));
    EXPECT_EQ(curtain.reg(0x4005), 0x0312);
    EXPECT_EQ(curtain.reg(0x4009), 20);
    EXPECT_EQ(curtain.reg(0x400A), 2);
    EXPECT_EQ(curtain.reg(0x400B), 1);
    EXPECT_EQ(curtain.reg(0x4206), 0x0A03);
    // The default discrete window fits the beam count: 0x3010..0x3013.
    EXPECT_EQ(curtain.registers().values(0x3010, 4), (QList<quint16>{17, 78, 19, 76}));
}

} // namespace
