#include "report/pdf/ReportFont.h"

#include <QStringList>

// A regular-script (Kai) face first: Windows' own KaiTi (STKaiti where Office
// brought it), else Linux's AR PL UKai. Qt takes the first the machine has,
// and a face it lacks is passed over, so Linux picks as it would without
// Windows' names before its own.
QFont reportFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), QStringLiteral("AR PL UKai CN"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Microsoft YaHei")});
    font.setPointSize(10);
    return font;
}
