/*
 * Renders a finished ParameterComparison and keeps no state of its own. The rows are the base of
 * the table: text() takes header() and rows(), translates each cell, aligns the columns and sets
 * the result between the beam-count line and the summary. json() goes back to the differences
 * themselves and shares only the spelling of the register with the table.
 */
#include "report/ComparisonFormat.h"

#include "toolkit/Translation.h"

#include <QJsonArray>

namespace ComparisonFormat {

namespace {

const QString kBeamCounts = QStringLiteral("光束数：光栅 %1，文件 %2");
const QString kEqual = QStringLiteral("没有差别：光栅的参数与文件相同");
const QString kDifferent = QStringLiteral("有 %1 处差别");
const QString kNoPage = QStringLiteral("—");
const char *const kHeader[] = {"寄存器", "页面", "项目", "光栅", "文件"};

QString registerName(int reg) { return QStringLiteral("0x") + QString::number(reg, 16).toUpper(); }

bool wide(char32_t c)
{
    // The ranges cover Hangul, the CJK blocks, the full-width forms and the supplementary
    // ideographs. The dash that stands for a missing page lies outside them and counts as one
    // column.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString padded(const QString &text, int width)
{
    // A text wider than the column would ask for a negative number of spaces; the clamp returns it
    // unpadded and uncut.
    return text + QString(std::max(0, width - displayWidth(text)), QLatin1Char(' '));
}

} // namespace

int displayWidth(const QString &text)
{
    int width = 0;
    // UCS-4 joins surrogate pairs, so an ideograph above 0xFFFF is tested once and counts two
    // columns. "光栅 3" gives 2 + 2 + 1 + 1 = 6.
    for (const char32_t c : text.toUcs4())
        width += wide(c) ? 2 : 1;
    return width;
}

QString beamCountLine(const ParameterComparison &comparison)
{
    return kBeamCounts.arg(comparison.curtainBeams).arg(comparison.fileBeams);
}

QString summary(const ParameterComparison &comparison)
{
    return comparison.differences.isEmpty() ? kEqual : kDifferent.arg(comparison.differences.size());
}

QStringList header()
{
    QStringList out;
    for (const char *title : kHeader)
        out << QString::fromUtf8(title);
    return out;
}

QList<QStringList> rows(const ParameterComparison &comparison)
{
    QList<QStringList> out;
    // The cells must match kHeader in number and order: text() sizes its widths by the header, and
    // a longer row would index past them.
    for (const ParameterComparison::Difference &d : comparison.differences)
        out.append({registerName(d.reg), d.page.isEmpty() ? kNoPage : d.page, d.field, d.curtain, d.file});
    return out;
}

QString text(const ParameterComparison &comparison)
{
    QString out = tk::tr(beamCountLine(comparison)) + QLatin1Char('\n');
    const QList<QStringList> table = rows(comparison);
    if (!table.isEmpty()) {
        QList<QStringList> lines{header()};
        lines += table;
        // Translate before measuring, since a translated cell can be wider or narrower than the
        // Chinese one.
        for (QStringList &line : lines)
            for (QString &cell : line)
                cell = tk::tr(cell);
        QList<int> widths(header().size(), 0);
        for (const QStringList &line : lines)
            for (int c = 0; c < line.size(); ++c)
                widths[c] = std::max(widths[c], displayWidth(line[c]));
        for (const QStringList &line : lines) {
            QString row;
            // The last column stays unpadded, so no line ends in blanks.
            for (int c = 0; c < line.size(); ++c)
                row += c + 1 < line.size() ? padded(line[c], widths[c] + 2) : line[c];
            out += row + QLatin1Char('\n');
        }
    }
    return out + tk::tr(summary(comparison)) + QLatin1Char('\n');
}

QJsonObject json(const ParameterComparison &comparison)
{
    QJsonArray differences;
    for (const ParameterComparison::Difference &d : comparison.differences)
        differences.append(QJsonObject{{"register", registerName(d.reg)},
                                       {"page", d.page},
                                       {"field", d.field},
                                       {"curtain", d.curtain},
                                       {"file", d.file}});
    return QJsonObject{{"beamCount", QJsonObject{{"curtain", comparison.curtainBeams}, {"file", comparison.fileBeams}}},
                       {"equal", comparison.equal()},
                       {"differences", differences}};
}

} // namespace ComparisonFormat
