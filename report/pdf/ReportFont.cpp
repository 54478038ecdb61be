#include "report/pdf/ReportFont.h"

#include "toolkit/Translation.h"

#include <QStringList>

// Chinese: a regular-script (Kai) face first: Windows' own KaiTi (STKaiti
// where Office brought it), else Linux's AR PL UKai. English: a plain sans
// face, since the Kai faces draw Latin letters like a typewriter's. Qt takes
// the first the machine has, and a face it lacks is passed over, so Linux
// picks as it would without Windows' names before its own.
QFont reportFont()
{
    QFont font;
    if (tk::language() == tk::Language::English) {
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                          QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei")});
        // No ligatures: the PDF's text layer then reads "configuration",
        // not "con\uFB01guration", for a search or a copy.
        font.setStyleStrategy(QFont::PreferNoShaping);
    } else {
        font.setFamilies({QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), QStringLiteral("AR PL UKai CN"),
                          QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans"),
                          QStringLiteral("Microsoft YaHei")});
    }
    font.setPointSize(10);
    return font;
}
