#include "report/pdf/ReportFont.h"

#include <QStringList>

QFont reportFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(10);
    return font;
}
