#include "report/pdf/ReportFont.h"

#include <QStringList>

// A report is read as a document, so it takes a plain body face, never the
// calligraphic Kai. Latin and digits come from a sans face first (the CJK
// faces' own digits leave no text in Qt's PDF); Chinese from a Hei (sans)
// face: Microsoft YaHei on Windows, Noto Sans CJK on Linux, SimSun where
// neither is there. Qt takes, letter by letter, the first face the machine
// has that draws it.
QFont reportFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("SimSun")});
    // No ligatures: the PDF's text layer then reads "configuration", not
    // "con\uFB01guration", for a search or a copy.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSize(10);
    return font;
}
