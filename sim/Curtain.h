#pragma once

#include "sim/BeamScene.h"
#include "sim/CurtainSettings.h"
#include "sim/FaultInjector.h"
#include "sim/FaultPlan.h"
#include "sim/Measurements.h"
#include "sim/OutputStage.h"
#include "sim/RegisterFile.h"
#include "sim/Transmission.h"

#include <QBitArray>
#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

namespace sim {

// The serial settings the curtain answers at.
struct LineSettings {
    int address = 65;
    int baudRate = 19200;
    int parity = 0; // 0 none, 1 odd, 2 even

    bool operator==(const LineSettings &) const = default;
};

// A simulated measuring light curtain: its register blocks, the beams that
// objects block, the measurements and outputs computed after every scan, its
// configuration, serial settings and calibration, and the faults it can be
// told to show. Time moves only through advance(), so the curtain is fully
// deterministic; the transports (SimBackend in process, PtyServer on a
// pseudo-terminal) feed it request frames and carry its replies.
class Curtain {
public:
    explicit Curtain(const CurtainSettings &settings = {});

    // --- On the line -------------------------------------------------------

    // One complete request frame as the curtain hears it. Returns the reply
    // with its timing, or nothing when the curtain keeps quiet.
    std::optional<Transmission> receive(const QByteArray &frame);

    // The settings the curtain answers at now. After a serial-settings write
    // the new ones take effect with completeLineMove(), which the transport
    // calls once the acknowledgement is out.
    LineSettings line() const { return m_line; }
    bool lineMovePending() const { return m_pendingLine.has_value(); }
    void completeLineMove();

    // Register access as the Modbus slave sees it: 0 or an exception code.
    quint8 read(RegisterKind kind, int start, int count, QList<quint16> *values) const;
    quint8 write(int start, const QList<quint16> &values);

    // --- Time and beams ----------------------------------------------------

    // Moves the curtain's clock on; a scan runs every scan interval.
    void advance(int ms);
    qint64 timeMs() const { return m_timeMs; }
    // Scans once at the present time (the registers follow at once).
    void scan();

    int beamCount() const { return m_settings.beamCount; }
    void setBeamCount(int beamCount); // 0..480

    BeamScene &scene() { return m_scene; }
    // Freezes the scene on a hand-made pattern and scans it.
    void setBlockedBeams(const QBitArray &blocked);
    QBitArray blockedBeams() const { return beamSet(0x400E); }
    QBitArray maskedBeams() const { return beamSet(0x301A); }
    // Stores a mask as a mask write would, and scans.
    void setMaskedBeams(const QBitArray &masked);
    Measurements measurements() const;
    // Told of each passing object (--passing) once it has left the light.
    std::function<void(const BeamScene::Passage &)> onObjectPassed;

    // --- State -------------------------------------------------------------

    const RegisterFile &registers() const { return m_registers; }
    quint16 reg(int address) const { return m_registers.value(address); }
    // Sets a register without any check. Registers the scan computes
    // (Block4000, Block4100 and the identity) are overwritten by the next scan.
    void setRegister(int address, quint16 value) { m_registers.setValue(address, value); }

    // The error code in the high byte of 0x4005 and a detail in its low byte.
    void setErrorCode(int code, int detail = 0);
    int errorCode() const { return m_errorCode; }

    bool inCalibration() const { return m_inCalibration; }

    // Changes take effect at the next scan or request; the line settings and
    // the scene are taken at construction.
    CurtainSettings &settings() { return m_settings; }
    const CurtainSettings &settings() const { return m_settings; }

    FaultPlan &faults() { return m_faults; }
    // Starts the fault counters and the generator afresh.
    void resetFaultCounters() { m_injector.reset(); }

private:
    void loadDefaults();
    void writeIdentity();
    void scanAt(qint64 timeMs);
    void tellPassedObjects(qint64 timeMs);
    QBitArray beamSet(int base) const;
    void storeBeamSet(int base, const QBitArray &beams);
    quint8 calibrationCommand(int start, const QList<quint16> &values);
    LineSettings lineFromRegisters() const;

    CurtainSettings m_settings;
    RegisterFile m_registers;
    BeamScene m_scene;
    OutputStage m_outputs;
    FaultPlan m_faults;
    FaultInjector m_injector;

    LineSettings m_line;
    std::optional<LineSettings> m_pendingLine;
    qint64 m_timeMs = 0;
    qint64 m_nextScanMs = 0;
    int m_errorCode = 0;
    int m_errorDetail = 0;
    bool m_inCalibration = false;
    int m_objectsTold = 0;
    quint8 m_calibrationResult = 0;
};

} // namespace sim
