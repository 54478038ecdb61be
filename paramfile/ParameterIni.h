#pragma once

#include "setting/PrivateProfile.h"

#include <QList>
#include <QString>

#include <cstdint>

// Setting/Parameter.ini: the 56 holding registers of Block3000 and the beam
// count of the curtain they were saved from.
//
//   [Holding Registers]
//   12288 =3
//   ...                  (0x3000 .. 0x3037 in decimal)
//   12343 =0
//   [Light Number]
//   16386 =480           (0x4002, the beam count)
//
// Keys and values carry one trailing blank, as the files have always been
// written; the profile rules ignore it when reading. Every other line of an
// existing file is kept.
class ParameterIni {
public:
    static constexpr int kRegisterCount = 56;

    // An entry an import cannot take, and why.
    struct Problem {
        int key;        // the register: 0x3000 + slot, or 0x4002 for the beam count
        QString reason; // "缺少", "不是数字", "超出范围 0–4095（值 5000）"
        bool operator==(const Problem &) const = default;
    };

    // Reads the file, if there is one.
    explicit ParameterIni(const QString &path);

    // Whether there was a file that could be read (not too large, not
    // unreadable); and why not, as the user reads it.
    PrivateProfile::Status status() const { return m_profile.status(); }
    QString statusText() const;
    // True when the file holds none of the entries at all: not a parameter
    // file (an empty file, or bytes of another kind).
    bool holdsNoParameters() const;

    // The beam count entry, when it is there and a number.
    bool beamCountEntry(int *beams) const;
    // Every entry an import would take that is missing, not a decimal
    // number, or outside what the configuration pages allow with `beams`
    // beams, in the order of the file's keys (the beam count first).
    QList<Problem> problems(int beams) const;

    // The beam count the file was saved with; 0 when the entry is missing or
    // holds no number.
    int beamCount() const;
    // Register 0x3000 + slot as the curtain would hold it; 0 when missing.
    std::int32_t registerValue(int slot) const;

    void setRegister(int slot, std::int32_t value);
    void setBeamCount(int beamCount);
    // All or nothing: a failed save leaves the old file as it was and says
    // why.
    FileWriteResult save() const;

    // A value as a 16-bit register takes it: the number read the way atoi
    // reads it (leading blanks, a sign, the leading digits; 0 without any),
    // then its low 16 bits, which is all that a write puts on the line.
    // "70000" gives 4464, "-1" gives 65535.
    static std::int32_t toRegister(const QString &text);

private:
    QString value(const QString &section, int keyNumber) const;
    void write(const QString &section, int keyNumber, std::int64_t value);

    PrivateProfile m_profile;
};
