/*
 * Maps register slots and the beam count to numbered keys of a profile and judges whether their
 * texts can be imported. Reading is split in two: problems() and beamCountEntry() examine the raw
 * text strictly, while registerValue() and beamCount() convert whatever is there, with 0 for a
 * missing entry. A caller that must tell a real 0 from a missing or malformed entry therefore asks
 * problems() before taking values.
 */
#include "paramfile/ParameterIni.h"

#include "model/RegisterBlock.h"
#include "model/Registers.h"
#include "pages/config/RegisterLimits.h"

#include <QRegularExpression>

namespace {

const QString kRegistersSection = QStringLiteral("Holding Registers");
const QString kLightSection = QStringLiteral("Light Number");
constexpr int kFirstRegister = Block3000Type::start;
constexpr int kBeamCountRegister = reg::ReceiverBeams;

// A value is read into a buffer of 260 characters, its terminator included.
constexpr int kValueBufferChars = 260;

// No value can hold a line end, so this marks a missing entry.
const QString kMissing = QStringLiteral("\n");

QString withBlank(std::int64_t number) { return QString::number(number) + QLatin1Char(' '); }

// The reason an entry cannot be imported, or nothing: a decimal number from
// 0 to `maximum`.
QString entryProblem(const QString &raw, std::uint32_t maximum)
{
    if (raw == kMissing)
        return QStringLiteral("缺少");
    // The pattern covers the whole trimmed text, so "12a" and an empty value are refused here,
    // although the lenient conversion would still make a number of them.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = raw.trimmed();
    if (!number.match(text).hasMatch())
        return QStringLiteral("不是数字（“%1”）").arg(text.left(20));
    const qint64 value = PrivateProfile::leadingInt(text);
    // The length counts the sign and leading zeros too, so "00000000005" is refused as out of
    // range although its value is 5.
    const bool overflow = text.size() > 10;
    if (overflow || value < 0 || value > qint64(maximum))
        return QStringLiteral("超出范围 0–%1（值 %2）").arg(maximum).arg(text.left(20));
    return QString();
}

} // namespace

ParameterIni::ParameterIni(const QString &path)
    : m_profile(path)
{
}

std::int32_t ParameterIni::toRegister(const QString &text) { return PrivateProfile::leadingInt(text) & 0xFFFF; }

QString ParameterIni::statusText() const
{
    return status() == PrivateProfile::Status::Missing ? QStringLiteral("文件不存在") : m_profile.statusText();
}

bool ParameterIni::holdsNoParameters() const
{
    // Presence alone counts here, not validity: a file whose single entry is garbage is still a
    // parameter file, and problems() then names what is wrong with it.
    if (m_profile.readString(kLightSection, QString::number(kBeamCountRegister), kMissing) != kMissing)
        return false;
    for (int slot = 0; slot < kRegisterCount; ++slot)
        if (m_profile.readString(kRegistersSection, QString::number(kFirstRegister + slot), kMissing) != kMissing)
            return false;
    return true;
}

bool ParameterIni::beamCountEntry(int *beams) const
{
    // On failure *beams is left untouched, so a caller's initial value survives. The limit here is
    // the full 16 bits; comparing the count with a connected curtain is up to the caller.
    const QString raw = m_profile.readString(kLightSection, QString::number(kBeamCountRegister), kMissing);
    if (!entryProblem(raw, 0xFFFF).isEmpty())
        return false;
    *beams = PrivateProfile::leadingInt(raw);
    return true;
}

QList<ParameterIni::Problem> ParameterIni::problems(int beams) const
{
    QList<Problem> found;
    const QString beamText = m_profile.readString(kLightSection, QString::number(kBeamCountRegister), kMissing);
    if (const QString reason = entryProblem(beamText, 0xFFFF); !reason.isEmpty())
        found.append({kBeamCountRegister, reason});
    // The loop goes on after a bad entry, so the caller gets the complete list and can decide how
    // much of it to show.
    for (int slot = 0; slot < kRegisterCount; ++slot) {
        const int reg = kFirstRegister + slot;
        const QString raw = m_profile.readString(kRegistersSection, QString::number(reg), kMissing);
        // A negative count is raised to 0 first, because the conversion to unsigned would turn -1
        // into 4294967295 beams and distort any limit that depends on the count.
        const std::uint32_t maximum = pages::RegisterLimits::maximum(reg, unsigned(qMax(beams, 0)));
        if (const QString reason = entryProblem(raw, maximum); !reason.isEmpty())
            found.append({reg, reason});
    }
    return found;
}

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
    // The marker must not leave this function, so a missing entry becomes "0". A longer text is
    // cut to 259 characters, which leaves room for the terminator in the 260.
    return text == kMissing ? QStringLiteral("0") : text.left(kValueBufferChars - 1);
}

// Keys and values are written with their trailing blank; an entry already in
// the file keeps its key as it stands there.
void ParameterIni::write(const QString &section, int keyNumber, std::int64_t value)
{
    m_profile.writeString(section, withBlank(keyNumber), withBlank(value));
}
