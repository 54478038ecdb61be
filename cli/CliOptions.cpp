#include "cli/CliOptions.h"

#include "cli/CliCommands.h"
#include "cli/CliOptionTable.h"
#include "cli/WatchCommand.h"
#include "cli/WindowNames.h"
#include "pages/measurement/MeasurementFields.h"

#include <algorithm>
#include <vector>

namespace {

// A command's brief stands on the line below its synopsis, indented by
// enough for a manual page to take the synopsis as the paragraph's tag.
constexpr int kBriefIndent = 21;

// "--baud=9600" and "--baud" are the option "baud"; "-h" is "help".
QString optionName(const QString &arg)
{
    if (arg == QLatin1String("-h"))
        return QStringLiteral("help");
    return arg.mid(2).section(QLatin1Char('='), 0, 0);
}

bool isCommonOption(const QString &arg)
{
    const CliOption *option = CliOptionTable::find(optionName(arg));
    return (arg == QLatin1String("-h") || arg.startsWith(QLatin1String("--"))) && option && option->common;
}

bool takesValue(const QString &name)
{
    const CliOption *option = CliOptionTable::find(name);
    return option && option->takesValue();
}

// The common options' part of the help: each option's lines, its
// description starting in one column and continued in it, so that the
// manual page made from this text (help2man) keeps every option apart.
QString commonOptionsHelp()
{
    QString text = QStringLiteral("Common options:\n");
    for (const CliOption &option : CliOptionTable::all()) {
        if (!option.common || option.hidden)
            continue;
        QString synopsis = QStringLiteral("  --") + QLatin1String(option.name);
        if (option.valueName)
            synopsis += QLatin1Char(' ') + QLatin1String(option.valueName);
        const QString continued = QLatin1Char('\n') + QString(kBriefIndent, QLatin1Char(' '));
        text += synopsis.leftJustified(kBriefIndent) +
                WindowNames::expand(option.help).replace(QLatin1Char('\n'), continued) + QLatin1Char('\n');
    }
    return text;
}

// As wide as the help's paragraphs are written.
constexpr int kHelpWidth = 85;

// Words laid out in lines of at most kHelpWidth characters.
QString wrapped(const QStringList &words)
{
    QString text;
    QString line;
    for (const QString &word : words) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > kHelpWidth) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return text + line;
}

// A command's summary with the window's names in it, and {fields} as the
// fields watch prints: the measurement page's own names.
QString summaryOf(const CliCommand &command)
{
    const QString fields =
        wrapped(QStringList{QStringLiteral("Fields:")} + MeasurementFields::names() +
                QStringLiteral("(default: the first %1).").arg(WatchCommand::defaultFields().size()).split(' '));
    return WindowNames::expand(command.summary).replace(QStringLiteral("{fields}"), fields);
}

// How many single-character edits (insert, delete, replace, swap of two
// neighbours) make one name the other.
int editDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            const int replace = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

// The name the user most likely meant: the nearest one within a third of
// its length (at least one edit, at most three), or none.
QString nearest(const QString &typed, const QStringList &names)
{
    QString best;
    int bestDistance = 0;
    for (const QString &name : names) {
        const int distance = editDistance(typed, name);
        const int allowed = std::clamp(int(name.size()) / 3, 1, 3);
        if (distance <= allowed && (best.isEmpty() || distance < bestDistance)) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

// The options a command takes: the common ones and its own.
QStringList optionsOf(const CliCommand &command)
{
    QStringList names;
    for (const CliOption &option : CliOptionTable::all())
        if ((option.common || command.takes(QLatin1String(option.name))) && !option.hidden)
            names << QLatin1String(option.name);
    return names;
}

QString didYouMean(const QString &suggestion, const QString &prefix = QString())
{
    if (suggestion.isEmpty())
        return QString();
    const QString quoted = prefix == QLatin1String("'") ? suggestion + prefix : suggestion;
    return QStringLiteral("; did you mean %1%2?").arg(prefix, quoted);
}

bool refuse(QString *error, const QString &message)
{
    *error = message;
    return false;
}

// Reads the option args[*at] into `o`, and its value (after "=" or as the
// next argument, which *at then moves on to); false with the reason when
// the command does not take it or the value is not acceptable.
bool readOption(const QStringList &args, int *at, const CliCommand &command, CliOptions *o, QString *error)
{
    const QString &arg = args[*at];
    if (!arg.startsWith(QLatin1String("--")) && arg != QLatin1String("-h"))
        return refuse(error, QStringLiteral("unknown option '%1'").arg(arg));
    QString name = arg == QLatin1String("-h") ? QStringLiteral("help") : arg.mid(2);
    QString text;
    bool inlineValue = false;
    if (const int eq = name.indexOf(QLatin1Char('=')); eq > 0) {
        text = name.mid(eq + 1);
        name = name.left(eq);
        inlineValue = true;
    }
    const CliOption *option = CliOptionTable::find(name);
    if (!option)
        return refuse(error, QStringLiteral("unknown option --%1%2")
                                 .arg(name, didYouMean(nearest(name, optionsOf(command)), QStringLiteral("--"))));
    if (!option->common && !command.takes(name))
        return refuse(error, QStringLiteral("'%1' does not take --%2").arg(o->command, name));
    if (!option->takesValue()) {
        if (inlineValue)
            return refuse(error, QStringLiteral("--%1 takes no value").arg(name));
        o->*option->sets = true;
        return true;
    }
    if (!inlineValue) {
        if (*at + 1 >= args.size())
            return refuse(error, QStringLiteral("--%1 needs a value").arg(name));
        text = args[++*at];
    }
    QString refusal;
    if (!option->read(text, o, &refusal))
        return refuse(
            error,
            !refusal.isEmpty()
                ? refusal
                : QStringLiteral("bad value for --%1: '%2' (%3)").arg(name, text, QLatin1String(option->expected)));
    return true;
}

// What the command line asks for as a whole: its arguments, and the
// options that go together.
bool checkWhole(const CliCommand &command, const CliOptions &o, QString *error)
{
    if (o.arguments.size() < command.minArgs)
        return refuse(error, QStringLiteral("'%1' needs %2").arg(o.command, QLatin1String(command.synopsis)));
    if (o.arguments.size() > command.maxArgs)
        return refuse(error, QStringLiteral("'%1' does not take '%2'").arg(o.command, o.arguments.last()));
    if (o.command == QLatin1String("read") && !o.arguments.isEmpty()) {
        static const QStringList sections{"all",  "system",  "analog",      "discrete",
                                          "comm", "version", "diagnostics", "measurement"};
        if (!sections.contains(o.arguments.first()))
            return refuse(error, QStringLiteral("unknown section '%1' (one of %2)%3")
                                     .arg(o.arguments.first(), sections.join(QLatin1Char('|')),
                                          didYouMean(nearest(o.arguments.first(), sections))));
    }
    if (o.count > 0 && o.durationS > 0)
        return refuse(error, QStringLiteral("give --count or --duration, not both"));
    if (o.command == QLatin1String("set-comm") && o.newLine.address == 0 && o.newLine.baudRate == 0 &&
        o.newLine.parityIndex < 0)
        return refuse(error, QStringLiteral("set-comm needs at least one of --address, --baud, --parity"));
    return true;
}

} // namespace

QStringList CliOptions::commands()
{
    QStringList names;
    for (const CliCommand &command : CliCommands::all())
        names << QLatin1String(command.name);
    return names;
}

bool CliOptions::parse(const QStringList &args, CliOptions *o, QString *error)
{
    *o = CliOptions();
    // The options every command takes may come before the command too
    // (kestra-cli --lang en read); they are judged with the command's own.
    QStringList rest = args;
    QStringList leading;
    while (!rest.isEmpty() && isCommonOption(rest.first())) {
        const QString arg = rest.takeFirst();
        leading << arg;
        if (takesValue(optionName(arg)) && !arg.contains(QLatin1Char('=')) && !rest.isEmpty())
            leading << rest.takeFirst();
    }
    if (rest.isEmpty()) {
        o->help = leading.contains(QStringLiteral("--help")) || leading.contains(QStringLiteral("-h"));
        return o->help || refuse(error, QStringLiteral("no command given"));
    }
    o->command = rest.takeFirst();
    const CliCommand *command = CliCommands::find(o->command);
    if (!command)
        return refuse(error, QStringLiteral("unknown command '%1'%2")
                                 .arg(o->command, didYouMean(nearest(o->command, commands()), QStringLiteral("'"))));
    rest = leading + rest;

    bool optionsEnded = false;
    for (int k = 0; k < rest.size(); ++k) {
        const QString &arg = rest[k];
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-"))
            o->arguments << arg;
        else if (arg == QLatin1String("--"))
            optionsEnded = true;
        else if (!readOption(rest, &k, *command, o, error))
            return false;
    }
    return o->help || checkWhole(*command, *o, error);
}

QString CliOptions::usageError(const QString &command, const QString &error)
{
    const QString help = CliCommands::find(command) ? QStringLiteral("kestra-cli %1 --help").arg(command)
                                                    : QStringLiteral("kestra-cli --help");
    return QStringLiteral("kestra-cli: %1\nTry '%2' for more information.\n").arg(error, help);
}

QString CliOptions::usage(const QString &command)
{
    const QString common = commonOptionsHelp();
    if (const CliCommand *info = CliCommands::find(command)) {
        return QStringLiteral("Usage: kestra-cli %1\n\n%2\n\n%3")
            .arg(QLatin1String(info->synopsis), summaryOf(*info), common);
    }
    QString text =
        QStringLiteral("Usage: kestra-cli COMMAND [ARGUMENTS] [OPTIONS]\n\n"
                       "Configures and monitors a measuring light curtain over Modbus RTU, with the same engine,\n"
                       "files and daily log as the KESTRA window.\n\nCommands:\n");
    // One command a paragraph: its synopsis, then what it does, indented.
    for (const CliCommand &info : CliCommands::all())
        text +=
            QStringLiteral("  %1\n%2%3\n")
                .arg(QLatin1String(info.synopsis), QString(kBriefIndent, QLatin1Char(' ')), QLatin1String(info.brief));
    text += QStringLiteral("\n%1\nExit codes: 0 done, 1 usage or unreadable input, 2 no answer, port or file error,\n"
                           "3 verification failed, 4 refused (beam-count mismatch, line busy), 5 different (diff).\n"
                           "kestra-cli COMMAND --help explains a command.\n")
                .arg(common);
    return text;
}
