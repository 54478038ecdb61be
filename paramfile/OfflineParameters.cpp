/*
 * Edits a parameter file's register values through two arrays: one takes the edits, the other
 * keeps what the file holds, and comparing against the second decides what a save writes. open()
 * has to succeed first, because the beam count it reads sets the ranges that set() and check()
 * apply. save() does not call check(), so that is left to the caller.
 */
#include "paramfile/OfflineParameters.h"

#include "model/RegisterMap.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/config/RegisterLimits.h"
#include "pages/config/_2SystemConfig.h"
#include "pages/config/_3AnalogConfig.h"
#include "pages/config/_4DiscreteConfig.h"

namespace {

QString keyText(int reg) { return QStringLiteral("0x%1").arg(QString::number(reg, 16).toUpper()); }

// The field of the register table that `mask` names in register `reg`.
const regmap::Field *fieldOf(int reg, unsigned mask)
{
    // A field matches only when its whole mask is equal; a mask covering part of a field or two
    // fields together gives null, which set() turns into a refusal.
    const regmap::Register *r = regmap::at(reg);
    if (!r)
        return nullptr;
    for (const regmap::Field &f : r->fields)
        if (f.mask() == mask)
            return &f;
    return nullptr;
}

} // namespace

OfflineParameters::OfflineParameters(const QString &path)
    : m_path(path)
    , m_file(path)
{
}

bool OfflineParameters::open(QString *error)
{
    if (m_file.status() != PrivateProfile::Status::Read || m_file.holdsNoParameters()) {
        *error = m_file.status() == PrivateProfile::Status::Read ? QStringLiteral("文件中没有参数，不是参数文件")
                                                                 : m_file.statusText();
        return false;
    }
    int beams = 0;
    // Without a usable beam count the limits are taken for 0 beams. That cannot let a file
    // through, since problems() also reports the bad beam count itself.
    const QList<ParameterIni::Problem> problems = m_file.problems(m_file.beamCountEntry(&beams) ? beams : 0);
    if (!problems.isEmpty()) {
        QStringList lines;
        for (const ParameterIni::Problem &p : problems)
            lines << QStringLiteral("%1：%2").arg(keyText(p.key), p.reason);
        *error = lines.join(QLatin1Char('\n'));
        return false;
    }
    m_beams = beams;
    for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot)
        m_values[std::size_t(slot)] = m_file.registerValue(slot);
    m_saved = m_values;
    return true;
}

void OfflineParameters::fill(SharedState &images) const
{
    for (std::size_t slot = 0; slot < m_values.size(); ++slot)
        images.Block3000.DeviceImage[slot] = images.Block3000.EditImage[slot] = m_values[slot];
    images.Block4000.dev(reg::ReceiverBeams) = m_beams;
    images.ChannelCount = m_beams;
}

std::optional<QString> OfflineParameters::set(int reg, unsigned mask, unsigned code)
{
    const regmap::Field *field = fieldOf(reg, mask);
    if (!field || reg < Block3000Type::start || reg >= Block3000Type::start + Block3000Type::count)
        return QStringLiteral("%1 不在参数文件中").arg(keyText(reg));
    // A field with a list accepts just the codes that have a text, so gaps in the list are
    // refused; a field without one accepts 0 to top().
    const bool offered = field->values.empty() ? code <= field->top() : !field->textOf(code).isEmpty();
    if (!offered)
        return QStringLiteral("超出范围 0–%1（值 %2）").arg(field->top()).arg(code);
    // The edit is made on a copy, so a refusal by the register's own limit below leaves m_values
    // as it was.
    Values changed = m_values;
    std::int32_t &value = changed[std::size_t(reg - Block3000Type::start)];
    // Clears the field's bits and puts the shifted code there, keeping the neighbours: with mask
    // 0x30, shift 4 and code 2, 0x13 becomes 0x03 | 0x20 = 0x23.
    value = std::int32_t((unsigned(value) & ~mask) | ((code << field->shift) & mask));
    // A code its field allows can still take the whole register past a limit that depends on the
    // beam count.
    if (const unsigned top = pages::RegisterLimits::maximum(reg, unsigned(m_beams)); unsigned(value) > top)
        return QStringLiteral("超出范围 0–%1（值 %2）").arg(top).arg(value);
    m_values = changed;
    return std::nullopt;
}

std::optional<QString> OfflineParameters::check(const Values &values) const
{
    for (std::size_t slot = 0; slot < values.size(); ++slot) {
        const int reg = Block3000Type::start + int(slot);
        const unsigned top = pages::RegisterLimits::maximum(reg, unsigned(m_beams));
        if (values[slot] < 0 || unsigned(values[slot]) > top)
            return QStringLiteral("%1：%2").arg(keyText(reg),
                                                QStringLiteral("超出范围 0–%1（值 %2）").arg(top).arg(values[slot]));
    }
    // The pages' checks run after the range loop, so they see only values that are within their
    // registers' ranges.
    for (auto refusal :
         {pages::_2SystemConfig::refusal, pages::_3AnalogConfig::refusal, pages::_4DiscreteConfig::refusal})
        if (const auto r = refusal(values))
            return r->text;
    return std::nullopt;
}

FileWriteResult OfflineParameters::save(const Values &values)
{
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        if (values[slot] != m_saved[slot])
            m_file.setRegister(int(slot), values[slot]);
    const FileWriteResult result = m_file.save();
    // Both arrays move on only once the file is written; after a failure they hold what they held
    // before.
    if (result.ok())
        m_values = m_saved = values;
    return result;
}
