#pragma once

// The curtain's registers by what they hold. A block is named by its first
// register (Block3000Type::start and the like, model/RegisterBlock.h); these
// are the registers inside the blocks that the program reads or sets by
// name. Where a register holds two fields, its name says both, low byte
// first.
namespace reg {

// --- Block3000: the device's settings (holding registers) ----------------------
constexpr int ScanMethodAndRemoteLine = 0x3000; // low byte scan method, high byte remote-line function
constexpr int PowerLevelAndGain = 0x3001;       // low byte emitter power level, high byte gain
constexpr int LowGainAndDisplayFlags = 0x3002;  // low byte low-gain fraction; bit 8 display direction, bit 9 Ir off
constexpr int DisplayedMeasurements = 0x3003;   // low byte displayed measurement 1, high byte measurement 2

// The two analog outputs: four registers each, output 2 right after output 1.
constexpr int Analog1Control = 0x3006; // slope, binding, value at zero, peak capture, state
constexpr int Analog1Filter = 0x3007;
constexpr int Analog1SpanLow = 0x3008;
constexpr int Analog1SpanHigh = 0x3009;
constexpr int Analog2Control = 0x300A;
constexpr int Analog2Filter = 0x300B;
constexpr int Analog2SpanLow = 0x300C;
constexpr int Analog2SpanHigh = 0x300D;
constexpr int kAnalogOutputStride = Analog2Control - Analog1Control;

// The two discrete outputs: six registers each, output 2 right after output 1.
constexpr int Discrete1Control = 0x300E; // state, type (output 2), polarity, contact mode, binding
constexpr int Discrete1Demodulation = 0x300F;
constexpr int Discrete1LowHysteresis = 0x3010;
constexpr int Discrete1HighHysteresis = 0x3011;
constexpr int Discrete1LowThreshold = 0x3012;
constexpr int Discrete1HighThreshold = 0x3013;
constexpr int Discrete2Control = 0x3014;
constexpr int Discrete2Demodulation = 0x3015;
constexpr int Discrete2LowHysteresis = 0x3016;
constexpr int Discrete2HighHysteresis = 0x3017;
constexpr int Discrete2LowThreshold = 0x3018;
constexpr int Discrete2HighThreshold = 0x3019;
constexpr int kDiscreteOutputStride = Discrete2Control - Discrete1Control;

// The beam mask: 16 beams a register, 480 beams.
constexpr int MaskFirst = 0x301A;
constexpr int MaskLast = 0x3037;

// --- Block3100: the device's serial settings -----------------------------------
constexpr int AddressAndParity = 0x3100; // low byte address, high byte parity code
constexpr int BaudCode = 0x3101;         // low byte baud code (1 = 9600, 0 = 19200, 2 = 38400)

// --- Block3200: calibration command and state ------------------------------------
constexpr int CalibrationCommand = 0x3203; // 1 enter, 3 stop; read back 2 = in calibration

// --- Block4000: live status, beams and displayed values (input registers) ---------
constexpr int EmitterBeams = 0x4000;
constexpr int EmitterFirstBadBeam = 0x4001;
constexpr int ReceiverBeams = 0x4002; // the beam count (ChannelCount)
constexpr int ReceiverFirstBadBeam = 0x4003;
constexpr int WorkState = 0x4005;                   // high byte the device's error code, 0 = works normally
constexpr int OutputsAndCalibrationResult = 0x4006; // low byte 1 after a good calibration; bits follow the outputs
constexpr int Analog1Da = 0x4007;
constexpr int Analog2Da = 0x4008;
constexpr int BeamSpacing = 0x4009; // low byte 5, 10 or 20 (millimetres)
constexpr int OperatingHoursLow = 0x400A;
constexpr int OperatingHoursHigh = 0x400B;
constexpr int Displayed1Value = 0x400C; // quarter units
constexpr int Displayed2Value = 0x400D; // quarter units
constexpr int BlockedFirst = 0x400E;    // blocked-beam bits, 30 registers

// --- Block4100: the twenty measurement values --------------------------------------
constexpr int MeasurementFirst = 0x4100; // the value of measurement code n at MeasurementFirst + n - 1
constexpr int Ao1Peak = 0x4114;
constexpr int Ao2Peak = 0x4115;

// --- Block4200, Block4300: part numbers and versions --------------------------------
constexpr int ReceiverPnFirst = 0x4200;  // six registers
constexpr int ReceiverVersions = 0x4206; // high byte software, low byte hardware
constexpr int EmitterPnFirst = 0x4207;   // six registers
constexpr int EmitterVersions = 0x420D;  // high byte software, low byte hardware
constexpr int CommPnFirst = 0x4300;      // six registers
constexpr int CommVersions = 0x4306;     // high byte software

} // namespace reg
