#pragma once

#include "model/CalibrationCode.h"

#include <QtGlobal>

#include <array>

namespace sim {

// The identity and fixed behaviour of a simulated curtain: what a real device
// has burnt in or set at the factory. Everything here can be changed before
// the curtain is built; the defaults make a plausible 480-beam curtain that
// answers at address 65, 19200 baud, no parity.
struct CurtainSettings {
    int beamCount = 480;           // 0..480, register 0x4002
    int emitterChannels = -1;      // register 0x4000; -1: the beam count
    int emitterBadChannel = 0;     // register 0x4001, 0 = no faulty channel
    int receiverBadChannel = 0;    // register 0x4003
    int spacingCode = 10;          // beam spacing in mm: 5, 10 or 20 (0x4009)
    quint32 operatingHours = 1234; // 0x400B:0x400A when the curtain starts

    int address = 65;
    int baudRate = 19200; // 9600, 19200 or 38400
    int parity = 0;       // 0 none, 1 odd, 2 even

    int responseDelayMs = 4; // from the end of a request to the first reply byte
    int scanIntervalMs = 10; // one scan of all beams

    quint32 sceneSeed = 1; // the moving objects follow from it
    int objectCount = 2;   // objects moving through the array
    // Objects pass one after another (from the seed) instead of moving.
    bool passingObjects = false;

    CalibrationCode calibrationCode;
    bool calibrationEnters = true;   // 0x3203 reads 2 after the enter command
    bool calibrationSucceeds = true; // result 1 (else 2) after the stop command

    // Part numbers and versions: 0x4200..0x4205 receiver PN, 0x4206 receiver
    // versions (high byte software, low byte hardware), 0x4207..0x420C emitter
    // PN, 0x420D emitter versions; 0x4300..0x4305 communication module PN,
    // 0x4306 its versions.
    std::array<quint16, 6> receiverPn{0x0012, 0x3456, 0x2024, 0x0480, 0x0000, 0x0101};
    quint16 receiverVersion = 0x0A03;
    std::array<quint16, 6> emitterPn{0x0012, 0x3457, 0x2024, 0x0480, 0x0000, 0x0102};
    quint16 emitterVersion = 0x0A03;
    std::array<quint16, 6> commPn{0x0012, 0x3460, 0x2024, 0x0001, 0x0000, 0x0103};
    quint16 commVersion = 0x0702;

    int effectiveEmitterChannels() const { return emitterChannels < 0 ? beamCount : emitterChannels; }
};

} // namespace sim
