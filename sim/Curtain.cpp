/*
 * Keeps one register file that Modbus requests and beam scans both work on. receive() passes a
 * frame to ModbusSlave, which reaches the registers through read() and write(), and then shapes
 * and times the reply by the fault plan. Scans take the scene's blocked beams, derive measurements
 * and outputs under the configuration registers, and store the results for the next read. A change
 * of serial settings waits in m_pendingLine until completeLineMove(), so that its acknowledgement
 * still goes out at the old ones.
 */
#include "sim/Curtain.h"

#include "sim/HoldingRules.h"
#include "sim/ModbusSlave.h"

#include <algorithm>

namespace sim {

namespace {

// 480 beams are exactly the 30 registers of 16 bits below, so a clamped beam count cannot run past
// a beam set.
constexpr int kMaxBeams = 480;
constexpr int kBeamSetRegisters = 30;

// Rates other than 9600 and 38400 share code 0, which baudFromCode() reads back as 19200.
int baudCode(int baudRate) { return baudRate == 9600 ? 1 : baudRate == 38400 ? 2 : 0; }

int baudFromCode(int code) { return code == 1 ? 9600 : code == 2 ? 38400 : 19200; }

} // namespace

Curtain::Curtain(const CurtainSettings &settings)
    : m_settings(settings)
    , m_scene(settings.sceneSeed, settings.objectCount)
{
    // Clamped before loadDefaults() and scan(), which derive thresholds and beam sets from the
    // count.
    m_settings.beamCount = std::clamp(m_settings.beamCount, 0, kMaxBeams);
    m_line = {settings.address, settings.baudRate, settings.parity};
    if (settings.passingObjects)
        m_scene.setPassing(settings.sceneSeed);
    loadDefaults();
    scan();
}

// A plausible factory configuration: direct scan, high gain, FBB and LBB on
// the display, both analog outputs over the full 12-bit span, both discrete
// outputs switching inside the middle of the array, nothing masked.
void Curtain::loadDefaults()
{
    RegisterFile &r = m_registers;
    r.setValue(0x3000, 0x0001); // scan method 1, remote line off
    r.setValue(0x3001, 0x0103); // high gain, emitter power level 3
    r.setValue(0x3002, 0x0002); // low-gain fraction 20 %, display normal, Ir on
    r.setValue(0x3003, 0x0201); // displayed: FBB and LBB

    r.setValue(0x3006, 0x0047); // AO1 on, rising, follows measurement 1, minimum at zero
    r.setValue(0x3009, 4095);
    r.setValue(0x300A, 0x0045); // AO2 likewise on measurement 2
    r.setValue(0x300D, 4095);

    // For 480 beams: thresholds 96 and 384, margin 10, so the four registers from base + 2 hold
    // 86, 394, 96 and 384. On a very short array the margin stays at 1, and the lower bound is
    // held at 0 rather than wrapping in the unsigned register.
    const int n = m_settings.beamCount;
    const int lowThreshold = n / 5, highThreshold = 4 * n / 5, margin = std::max(1, n / 48);
    for (int base : {0x300E, 0x3014}) {
        r.setValue(base, base == 0x300E ? 0x0019 : 0x0009); // on, PNP, normally open
        r.setValue(base + 1, 2);                            // demodulation count
        r.setValue(base + 2, static_cast<quint16>(std::max(0, lowThreshold - margin)));
        r.setValue(base + 3, static_cast<quint16>(highThreshold + margin));
        r.setValue(base + 4, static_cast<quint16>(lowThreshold));
        r.setValue(base + 5, static_cast<quint16>(highThreshold));
    }

    r.setValue(0x3100, static_cast<quint16>((m_line.parity << 8) | m_line.address));
    r.setValue(0x3101, static_cast<quint16>(baudCode(m_line.baudRate)));
}

// --- On the line -----------------------------------------------------------

std::optional<Transmission> Curtain::receive(const QByteArray &frame)
{
    if (m_faults.silent)
        return std::nullopt;
    // Nothing is sent back here, so no acknowledgement will prompt the transport to finish a line
    // move; a broadcast that changes the serial settings takes effect at once.
    if (!ModbusSlave::addressedTo(frame, m_line.address)) {
        ModbusSlave::respond(*this, frame); // a broadcast is carried out all the same
        completeLineMove();
        return std::nullopt;
    }

    const LineSettings answerAt = m_line;
    const FaultInjector::Decision decision = m_injector.decide(m_faults);
    // An injected exception takes the place of respond(), so the request is not carried out at
    // all. A dropped reply differs: its request has already run and its writes stay.
    const QByteArray clean = decision.exception
                                 ? ModbusSlave::exceptionReply(frame, static_cast<quint8>(m_faults.exceptionCode))
                                 : *ModbusSlave::respond(*this, frame);
    if (decision.drop) {
        completeLineMove(); // the acknowledgement is lost, the curtain moves all the same
        return std::nullopt;
    }
    const QByteArray reply = FaultInjector::alter(frame, clean, decision, m_faults, answerAt.address);
    Transmission t =
        FaultInjector::schedule(reply, m_faults, answerAt.baudRate, answerAt.parity != 0, m_settings.responseDelayMs);
    t.moveLineAfter = lineMovePending();
    return t;
}

// Harmless when no move is pending, so receive() calls it without asking first.
void Curtain::completeLineMove()
{
    if (m_pendingLine)
        m_line = *m_pendingLine;
    m_pendingLine.reset();
}

LineSettings Curtain::lineFromRegisters() const
{
    // Parity 2 with address 65 is stored as 0x0241 in 0x3100; this undoes the packing of
    // loadDefaults().
    return {m_registers.lowByte(0x3100), baudFromCode(m_registers.lowByte(0x3101)), m_registers.highByte(0x3100)};
}

quint8 Curtain::read(RegisterKind kind, int start, int count, QList<quint16> *values) const
{
    if (!m_registers.covers(kind, start, count))
        return ModbusSlave::IllegalAddress;
    *values = m_registers.values(start, count);
    return 0;
}

quint8 Curtain::write(int start, const QList<quint16> &values)
{
    const int count = static_cast<int>(values.size());
    if (!m_registers.covers(RegisterKind::Holding, start, count))
        return ModbusSlave::IllegalAddress;
    if (m_faults.refuseWrites)
        return ModbusSlave::DeviceFailure;
    const int block = m_registers.blockStart(start);
    if (block == 0x3200)
        return calibrationCommand(start, values);

    // The write is tried on a copy, so the rules see the new values together with the registers
    // left alone, and a refusal leaves the curtain unchanged.
    RegisterFile after = m_registers;
    for (int k = 0; k < count; ++k)
        after.setValue(start + k, values[k]);
    if (!HoldingRules::accepts(after, start, count, beamCount()))
        return ModbusSlave::DeviceFailure;
    // Altered only after the rules have accepted the values, so the write still succeeds while
    // another value is stored: 0x0103 with mask 0x0001 becomes 0x0102.
    const int altered = m_faults.alterRegister;
    if (altered >= start && altered < start + count)
        after.setValue(altered, after.value(altered) ^ m_faults.alterMask);
    m_registers = after;

    // Writing the settings already in use leaves nothing pending. m_line itself is not touched
    // here, as the reply has yet to go out.
    if (block == 0x3100 && lineFromRegisters() != m_line)
        m_pendingLine = lineFromRegisters();
    if (block == 0x3000)
        scan(); // a new mask or selection shows in the very next read
    return 0;
}

// The command is always the four registers 0x3200..0x3203: the two code
// words, 1, and 1 (enter) or 3 (stop). While the curtain calibrates, 0x3203
// reads 2; after the stop the low byte of 0x4006 holds the result.
quint8 Curtain::calibrationCommand(int start, const QList<quint16> &values)
{
    const CalibrationCode &code = m_settings.calibrationCode;
    if (start != 0x3200 || values.size() != 4 || values[0] != code.word0 || values[1] != code.word1 || values[2] != 1)
        return ModbusSlave::DeviceFailure;
    const quint16 command = values[3];
    // Enter is accepted at any time, even during a calibration; stop only while one is running.
    if (command != 1 && !(command == 3 && m_inCalibration))
        return ModbusSlave::DeviceFailure;

    // The fourth register is left out because it shows the state, not the command received.
    for (int k = 0; k < 3; ++k)
        m_registers.setValue(0x3200 + k, values[k]);
    if (command == 1) {
        // When the settings keep the curtain from entering, 0x3203 stays at 1 and a later stop is
        // refused.
        m_inCalibration = m_settings.calibrationEnters;
        m_calibrationResult = 0;
        m_registers.setValue(0x3203, m_inCalibration ? 2 : 1);
    } else {
        m_inCalibration = false;
        m_calibrationResult = m_settings.calibrationSucceeds ? 1 : 2;
        m_registers.setValue(0x3203, 0);
    }
    // Carries the new result into 0x4006 before the reply: 0 after enter, then 1 for success or 2
    // for failure after stop.
    scan();
    return 0;
}

// --- Time and beams --------------------------------------------------------

void Curtain::advance(int ms)
{
    // The clock jumps to its end first, then each scan due runs at its own moment. With an
    // interval of 10, the clock at 18 and the next scan at 20, advance(25) scans at 20, 30 and 40
    // and leaves 50 as the next. The interval is at least 1, since 0 would never end the loop.
    m_timeMs += ms;
    const int interval = std::max(1, m_settings.scanIntervalMs);
    while (m_nextScanMs <= m_timeMs) {
        scanAt(m_nextScanMs);
        m_nextScanMs += interval;
    }
}

// An extra scan: the schedule in m_nextScanMs is not shifted.
void Curtain::scan() { scanAt(m_timeMs); }

void Curtain::setBeamCount(int beamCount)
{
    // The thresholds that loadDefaults() worked out from the earlier count are not recomputed.
    m_settings.beamCount = std::clamp(beamCount, 0, kMaxBeams);
    scan();
}

void Curtain::setBlockedBeams(const QBitArray &blocked)
{
    m_scene.setFixedPattern(blocked);
    scan();
}

void Curtain::setMaskedBeams(const QBitArray &masked)
{
    // Goes straight to the registers, so neither HoldingRules nor the refuseWrites fault applies.
    storeBeamSet(0x301A, masked);
    scan();
}

void Curtain::setErrorCode(int code, int detail)
{
    m_errorCode = code & 0xFF;
    m_errorDetail = detail & 0xFF;
    scan();
}

// Beam i, counted from 0, is bit i % 16 of register base + i / 16: beam 37 is bit 5 of base + 2.
QBitArray Curtain::beamSet(int base) const
{
    QBitArray beams(beamCount());
    for (int i = 0; i < beamCount(); ++i)
        beams.setBit(i, m_registers.bit(base + i / 16, i % 16));
    return beams;
}

// Bits beyond the beam count and beyond the given set are cleared.
void Curtain::storeBeamSet(int base, const QBitArray &beams)
{
    for (int r = 0; r < kBeamSetRegisters; ++r) {
        quint16 word = 0;
        for (int b = 0; b < 16; ++b) {
            const int i = 16 * r + b;
            if (i < beamCount() && i < beams.size() && beams.testBit(i))
                word |= static_cast<quint16>(1u << b);
        }
        m_registers.setValue(base + r, word);
    }
}

// Each passing object once, at the first scan after it has left.
void Curtain::tellPassedObjects(qint64 timeMs)
{
    if (!onObjectPassed || !m_scene.passing())
        return;
    const std::vector<BeamScene::Passage> passages = m_scene.passagesUntil(timeMs, beamCount());
    // Passages come in time order without overlapping, so the loop can stop at the first object
    // still in the light. m_objectsTold is the index of the next one to tell, which keeps later
    // scans from repeating any.
    for (; m_objectsTold < int(passages.size()) && passages[std::size_t(m_objectsTold)].untilMs <= timeMs;
         ++m_objectsTold)
        onObjectPassed(passages[std::size_t(m_objectsTold)]);
}

Measurements Curtain::measurements() const { return Measurements::compute(blockedBeams(), maskedBeams(), beamCount()); }

void Curtain::scanAt(qint64 timeMs)
{
    // Must come first: measurements() reads the blocked beams back from these registers, not from
    // the scene.
    storeBeamSet(0x400E, m_scene.blockedAt(timeMs, beamCount()));
    tellPassedObjects(timeMs);
    const Measurements m = measurements();
    for (int k = 0; k < Measurements::CodeCount; ++k)
        m_registers.setValue(0x4100 + k, m.values[k]);

    // The two bytes of 0x3003 choose what is displayed; the default 0x0201 puts measurement 1 in
    // 0x400C and measurement 2 in 0x400D.
    const quint16 first = m.value(m_registers.lowByte(0x3003));
    const quint16 second = m.value(m_registers.highByte(0x3003));
    m_registers.setValue(0x400C, first);
    m_registers.setValue(0x400D, second);

    m_outputs.update(m_registers, first, second, beamCount(), m_errorCode);
    m_registers.setValue(0x4007, m_outputs.analogValue(0));
    m_registers.setValue(0x4008, m_outputs.analogValue(1));
    m_registers.setValue(0x4114, m_outputs.analogPeak(0));
    m_registers.setValue(0x4115, m_outputs.analogPeak(1));
    // Result 1 with both discrete outputs on gives 0x0301.
    m_registers.setValue(0x4006, static_cast<quint16>(m_calibrationResult | (m_outputs.discreteOn(0) << 8) |
                                                      (m_outputs.discreteOn(1) << 9)));
    writeIdentity();
}

// Registers that describe the curtain rather than what it sees.
void Curtain::writeIdentity()
{
    RegisterFile &r = m_registers;
    const quint32 hours = m_settings.operatingHours + static_cast<quint32>(m_timeMs / 3600000);
    r.setValue(0x4000, static_cast<quint16>(m_settings.effectiveEmitterChannels()));
    r.setValue(0x4001, static_cast<quint16>(m_settings.emitterBadChannel));
    r.setValue(0x4002, static_cast<quint16>(beamCount()));
    r.setValue(0x4003, static_cast<quint16>(m_settings.receiverBadChannel));
    r.setValue(0x4005, static_cast<quint16>((m_errorCode << 8) | m_errorDetail));
    r.setValue(0x4009, static_cast<quint16>(m_settings.spacingCode & 0xFF));
    // The 32-bit hours are split low word first: 70000 gives 4464 here and 1 in 0x400B.
    r.setValue(0x400A, static_cast<quint16>(hours & 0xFFFF));
    r.setValue(0x400B, static_cast<quint16>(hours >> 16));
    // Each six-register number is followed by its version: 0x4200..0x4205 by 0x4206,
    // 0x4207..0x420C by 0x420D, 0x4300..0x4305 by 0x4306.
    for (int k = 0; k < 6; ++k) {
        r.setValue(0x4200 + k, m_settings.receiverPn[k]);
        r.setValue(0x4207 + k, m_settings.emitterPn[k]);
        r.setValue(0x4300 + k, m_settings.commPn[k]);
    }
    r.setValue(0x4206, m_settings.receiverVersion);
    r.setValue(0x420D, m_settings.emitterVersion);
    r.setValue(0x4306, m_settings.commVersion);
}

} // namespace sim
