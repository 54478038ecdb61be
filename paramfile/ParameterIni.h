#pragma once

#include "app/PrivateProfile.h"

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

    // Reads the file, if there is one.
    explicit ParameterIni(const QString &path);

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
