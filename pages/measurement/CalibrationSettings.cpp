#include "pages/measurement/CalibrationSettings.h"

#include "setting/PrivateProfile.h"

#include <cctype>

CalibrationCode CalibrationSettings::load(const QString &settingDir)
{
    const PrivateProfile file(settingDir + QLatin1Char('/') + QLatin1String(kFileName));
    const QString section = QLatin1String(kSection);
    const auto word0 = parseWord(file.readString(section, QStringLiteral("Word0")));
    const auto word1 = parseWord(file.readString(section, QStringLiteral("Word1")));
    if (!word0 || !word1)
        return CalibrationCode{};
    return CalibrationCode{*word0, *word1};
}

std::optional<std::uint16_t> CalibrationSettings::parseWord(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    // A bare "0x" is empty by now and is refused; at most four digits keep the value within 16
    // bits.
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    // The range test comes first because isxdigit is undefined for values above an unsigned char.
    for (QChar ch : digits)
        if (ch.unicode() > 127 || !std::isxdigit(ch.unicode()))
            return std::nullopt;
    return std::uint16_t(digits.toUInt(nullptr, 16));
}
