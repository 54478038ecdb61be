#pragma once

#include <QBitArray>
#include <QtGlobal>

#include <array>

namespace sim {

// The twenty measurement values the curtain derives from one scan, in
// quarter-beam units: a beam number b is 4·b (beam 1 is 4, beam 480 is 1920),
// a count of beams c is 4·c, and 0 means "none". Masked beams are skipped as
// if they were not there: they are neither blocked nor made, and a run of
// blocked beams goes on across a masked beam.
struct Measurements {
    // The codes by which the displayed measurements and the output bindings
    // select a value; register 0x4100 + code − 1 holds it.
    enum Code {
        None = 0,
        FBB,
        LBB,
        TBB,
        TRN,
        CBB,
        FBM,
        LBM,
        TBM,
        CBM,
        MBB,
        OD,
        ID,
        CFBB,
        CLBB,
        O1FBB,
        O1LBB,
        O2FBB,
        O2LBB,
        O3FBB,
        O3LBB,
        CodeCount = O3LBB
    };

    std::array<quint16, CodeCount> values{};

    // The value of a code; 0 for code 0 and for codes above 20.
    quint16 value(int code) const { return code >= 1 && code <= CodeCount ? values[code - 1] : 0; }

    // blocked and masked hold at least beamCount bits; beam i is bit i.
    static Measurements compute(const QBitArray &blocked, const QBitArray &masked, int beamCount);
};

} // namespace sim
