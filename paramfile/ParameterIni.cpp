#include "paramfile/ParameterIni.h"

namespace {

const QString kRegistersSection = QStringLiteral("Holding Registers");
const QString kLightSection = QStringLiteral("Light Number");
constexpr int kFirstRegister = 0x3000;
constexpr int kBeamCountRegister = 0x4002;

// A value is read into a buffer of 260 characters, its terminator included.
constexpr int kValueBufferChars = 260;

// No value can hold a line end, so this marks a missing entry.
const QString kMissing = QStringLiteral("\n");

QString withBlank(std::int64_t number) { return QString::number(number) + QLatin1Char(' '); }

} // namespace

ParameterIni::ParameterIni(const QString &path)
    : m_profile(path)
{
}

std::int32_t ParameterIni::toRegister(const QString &text) { return PrivateProfile::leadingInt(text) & 0xFFFF; }

int ParameterIni::beamCount() const { return PrivateProfile::leadingInt(value(kLightSection, kBeamCountRegister)); }

std::int32_t ParameterIni::registerValue(int slot) const
{
    return toRegister(value(kRegistersSection, kFirstRegister + slot));
}

void ParameterIni::setRegister(int slot, std::int32_t value) { write(kRegistersSection, kFirstRegister + slot, value); }

void ParameterIni::setBeamCount(int beamCount) { write(kLightSection, kBeamCountRegister, beamCount); }

FileWriteResult ParameterIni::save() const { return m_profile.save(); }

QString ParameterIni::value(const QString &section, int keyNumber) const
{
    const QString text = m_profile.readString(section, QString::number(keyNumber), kMissing);
    return text == kMissing ? QStringLiteral("0") : text.left(kValueBufferChars - 1);
}

// Keys and values are written with their trailing blank; an entry already in
// the file keeps its key as it stands there.
void ParameterIni::write(const QString &section, int keyNumber, std::int64_t value)
{
    m_profile.writeString(section, withBlank(keyNumber), withBlank(value));
}
