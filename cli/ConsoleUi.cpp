/*
 * Turns message boxes into single lines on standard error and keeps each one, untranslated, in
 * m_boxes. shown() and errorShown() search that list from an index, so a caller can take the size
 * of boxes() before an operation and later ask only about the boxes added since.
 */
#include "cli/ConsoleUi.h"

#include "toolkit/Translation.h"

#include <QTextStream>

namespace {

// The lines of an English box as sentences: "Communication timed out.
// Please check the communication settings".
QString englishLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        lines[k] = lines[k].trimmed();
        // SkipEmptyParts keeps a line of blanks, which trimming empties; counting it as ended
        // keeps back() off an empty string and adds no lone full stop.
        const bool ended = lines[k].isEmpty() || QStringLiteral(".,;:!?…").contains(lines[k].back());
        if (k + 1 < lines.size() && !ended)
            lines[k] += QLatin1Char('.');
    }
    return lines.join(QLatin1Char(' '));
}

} // namespace

QString ConsoleUi::oneLine(const QString &text)
{
    QString line = text;
    if (tk::language() == tk::Language::English)
        return englishLines(line.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The pair goes first: were '\n' replaced before it, the '\r' would stay in the line.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("，"));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.trimmed();
}

// The box is remembered as the core made it; it is printed in the
// language shown.
int ConsoleUi::messageBox(const QString &text, const QString &caption, tk::Icon icon, tk::Buttons)
{
    m_boxes.push_back({text, caption, icon});
    // Only Warning is softened to a note; an Error box prints "error" whatever warningsRemind
    // says.
    const bool warns = icon == tk::Icon::Warning && !warningsRemind;
    const char *kind = icon == tk::Icon::Error ? "error" : warns ? "warning" : "note";
    QTextStream err(stderr);
    err << "kestra-cli: " << kind << ": ";
    if (!caption.isEmpty())
        err << '[' << tk::tr(caption) << "] ";
    err << oneLine(tk::tr(text)) << Qt::endl;
    return tk::IDOK;
}

int ConsoleUi::runModal(tk::Dialog &) { return modalResult; }

// Nothing is opened from a terminal.
bool ConsoleUi::shellOpen(const QString &) { return false; }

bool ConsoleUi::shown(const QString &text, std::size_t from) const
{
    for (std::size_t k = from; k < m_boxes.size(); ++k)
        if (m_boxes[k].text == text)
            return true;
    return false;
}

bool ConsoleUi::errorShown(std::size_t from) const
{
    // A warning counts here too, even one that warningsRemind had printed as a note.
    for (std::size_t k = from; k < m_boxes.size(); ++k)
        if (m_boxes[k].icon != tk::Icon::Information)
            return true;
    return false;
}
