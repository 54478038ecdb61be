#include "setting/ContactInfo.h"

#include "setting/PrivateProfile.h"

namespace {
const QString kSection = QStringLiteral("联系我们");
}

ContactInfo ContactInfo::load(const QString &settingDir)
{
    ContactInfo info;
    const PrivateProfile file(settingDir + QStringLiteral("/Contact.ini"));
    info.name = file.readString(kSection, QStringLiteral("名称"), info.name).trimmed();
    if (info.name.isEmpty())
        info.name = QStringLiteral("NORVALE");
    info.phone = file.readString(kSection, QStringLiteral("电话")).trimmed();
    info.web = file.readString(kSection, QStringLiteral("网址")).trimmed();
    info.email = file.readString(kSection, QStringLiteral("E-mail")).trimmed();
    return info;
}

QString ContactInfo::boxText() const
{
    return QStringLiteral("%1\r\n\r\n 电话：%2\r\n %3\r\n E-mail:%4").arg(name, phone, web, email);
}
