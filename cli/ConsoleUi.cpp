#include "cli/ConsoleUi.h"

#include <QTextStream>

QString ConsoleUi::oneLine(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("，"));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.trimmed();
}

int ConsoleUi::messageBox(const QString &text, const QString &caption, tk::Icon icon, tk::Buttons)
{
    m_boxes.push_back({text, caption, icon});
    const char *kind = icon == tk::Icon::Error ? "error" : icon == tk::Icon::Warning ? "warning" : "note";
    QTextStream err(stderr);
    err << "kestra-cli: " << kind << ": ";
    if (!caption.isEmpty())
        err << '[' << caption << "] ";
    err << oneLine(text) << Qt::endl;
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
    for (std::size_t k = from; k < m_boxes.size(); ++k)
        if (m_boxes[k].icon != tk::Icon::Information)
            return true;
    return false;
}
