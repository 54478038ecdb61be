#include "cli/CliOptions.h"

#include "cli/CliCommands.h"
#include "cli/WatchCommand.h"
#include "cli/WindowNames.h"
#include "pages/measurement/MeasurementFields.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace {

// A command's brief stands on the line below its synopsis, indented by
// enough for a manual page to take the synopsis as the paragraph's tag.
constexpr int kBriefIndent = 21;

const QStringList kCommon{"port",    "home", "address", "baud",         "parity",
                          "verbose", "help", "tick-ms", "live-refresh", "lang"};

// Options that take a value; the others are switches.
const QSet<QString> kValued{
    "port",           "home",  "address",  "baud",    "parity",       "from-address", "from-baud", "from-parity",
    "fields",         "count", "duration", "tick-ms", "live-refresh", "lang",         "record",    "record-max-size",
    "record-max-time"};

// "64M", "90s": a whole number with a unit letter (either case) from
// `units`, or a bare number in `bare` units; 0 when it is neither.
qint64 withUnit(QString text, const QList<QPair<char, qint64>> &units, qint64 bare)
{
    qint64 scale = bare;
    for (const auto &[letter, factor] : units)
        if (text.endsWith(QLatin1Char(letter), Qt::CaseInsensitive)) {
            scale = factor;
            text.chop(1);
        }
    bool good = false;
    const qint64 value = text.toLongLong(&good);
    if (!good || value <= 0 || value > (qint64(1) << 40) / scale)
        return 0;
    return value * scale;
}

bool readAddress(const QString &text, int *address)
{
    bool good = false;
    const int value = text.toInt(&good);
    if (!good || value < 1 || value > 247)
        return false;
    *address = value;
    return true;
}

bool readBaud(const QString &text, int *baud)
{
    bool good = false;
    const int value = text.toInt(&good);
    if (!good || (value != 9600 && value != 19200 && value != 38400))
        return false;
    *baud = value;
    return true;
}

bool readParity(const QString &text, int *index)
{
    static const QMap<QString, int> names{{"none", 0}, {"n", 0}, {"odd", 1}, {"o", 1}, {"even", 2}, {"e", 2}};
    const auto found = names.find(text.toLower());
    if (found == names.end())
        return false;
    *index = found.value();
    return true;
}

// "--baud=9600" and "--baud" are the option "baud"; "-h" is "help".
QString optionName(const QString &arg)
{
    if (arg == QLatin1String("-h"))
        return QStringLiteral("help");
    return arg.mid(2).section(QLatin1Char('='), 0, 0);
}

bool isCommonOption(const QString &arg)
{
    return arg == QLatin1String("-h") || (arg.startsWith(QLatin1String("--")) && kCommon.contains(optionName(arg)));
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

class Parser {
public:
    Parser(CliOptions *o, QString *error)
        : m_o(o)
        , m_error(error)
    {
    }

    bool fail(const QString &message)
    {
        *m_error = message;
        return false;
    }

    bool value(const QString &name, const QString &text)
    {
        auto bad = [&](const char *what) {
            return fail(QStringLiteral("bad value for --%1: '%2' (%3)").arg(name, text, QLatin1String(what)));
        };
        const bool setComm = m_o->command == QLatin1String("set-comm");
        CliOptions::Line &reach = m_o->line;
        CliOptions::Line &target = setComm ? m_o->newLine : m_o->line;
        if (name == "port") {
            if (text.isEmpty())
                return bad("a device path, tcp://HOST:PORT or modbus-tcp://HOST[:PORT]");
            m_o->port = text;
        } else if (name == "home") {
            if (!QFileInfo(text).isDir())
                return bad("an existing folder");
            m_o->home = QFileInfo(text).absoluteFilePath();
        } else if (name == "address" || name == "from-address") {
            if (!readAddress(text, name == "address" ? &target.address : &reach.address))
                return bad("1 to 247");
        } else if (name == "baud" || name == "from-baud") {
            if (!readBaud(text, name == "baud" ? &target.baudRate : &reach.baudRate))
                return bad("9600, 19200 or 38400");
        } else if (name == "parity" || name == "from-parity") {
            if (!readParity(text, name == "parity" ? &target.parityIndex : &reach.parityIndex))
                return bad("none, odd or even");
        } else if (name == "fields") {
            m_o->fields.clear();
            const QStringList known = MeasurementFields::names();
            for (const QString &field : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto match = std::find_if(known.begin(), known.end(), [&](const QString &name) {
                    return name.compare(field.trimmed(), Qt::CaseInsensitive) == 0;
                });
                if (match == known.end())
                    return fail(QStringLiteral("unknown field '%1' (kestra-cli watch --help lists them)").arg(field));
                m_o->fields << *match;
            }
            if (m_o->fields.isEmpty())
                return bad("a comma-separated list of fields");
        } else if (name == "count") {
            bool good = false;
            m_o->count = text.toInt(&good);
            if (!good || m_o->count < 1)
                return bad("a whole number above 0");
        } else if (name == "duration") {
            bool good = false;
            m_o->durationS = text.toDouble(&good);
            if (!good || m_o->durationS <= 0 || m_o->durationS > 1e7)
                return bad("seconds above 0");
        } else if (name == "live-refresh") {
            if (text != QLatin1String("fast") && text != QLatin1String("standard"))
                return bad("fast or standard");
            m_o->fastLiveRefresh = text == QLatin1String("fast");
        } else if (name == "lang") {
            tk::Language language;
            if (!tk::parseLanguageCode(text, &language))
                return bad("zh or en");
            m_o->language = language;
        } else if (name == "record") {
            if (text.isEmpty())
                return bad("a file name");
            m_o->recordFile = text;
        } else if (name == "record-max-size") {
            m_o->recordMaxBytes =
                withUnit(text, {{'K', 1024}, {'M', 1024 * 1024}, {'G', 1024LL * 1024 * 1024}}, 1024 * 1024);
            if (m_o->recordMaxBytes < 64 * 1024)
                return bad("a size of at least 64K (K, M or G)");
        } else if (name == "record-max-time") {
            m_o->recordMaxMs = withUnit(text, {{'S', 1000}, {'M', 60 * 1000}, {'H', 3600 * 1000}}, 1000);
            if (m_o->recordMaxMs < 1000)
                return bad("a time of at least 1s (s, m or h)");
        } else if (name == "tick-ms") {
            bool good = false;
            m_o->tickMs = text.toInt(&good);
            if (!good || m_o->tickMs < 1 || m_o->tickMs > 100)
                return bad("1 to 100");
        }
        return true;
    }

    void flag(const QString &name)
    {
        if (name == "json")
            m_o->json = true;
        else if (name == "all")
            m_o->all = true;
        else if (name == "verbose")
            m_o->verbose = true;
        else if (name == "download")
            m_o->download = true;
        else if (name == "beams")
            m_o->beams = true;
        else if (name == "help")
            m_o->help = true;
    }

private:
    CliOptions *m_o;
    QString *m_error;
};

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
    Parser parser(o, error);
    // The options every command takes may come before the command too
    // (kestra-cli --lang en read); they are judged with the command's own.
    QStringList rest = args;
    QStringList leading;
    while (!rest.isEmpty() && isCommonOption(rest.first())) {
        const QString arg = rest.takeFirst();
        leading << arg;
        if (kValued.contains(optionName(arg)) && !arg.contains(QLatin1Char('=')) && !rest.isEmpty())
            leading << rest.takeFirst();
    }
    if (rest.isEmpty()) {
        o->help = leading.contains(QStringLiteral("--help")) || leading.contains(QStringLiteral("-h"));
        return o->help || parser.fail(QStringLiteral("no command given"));
    }
    o->command = rest.takeFirst();
    const CliCommand *command = CliCommands::find(o->command);
    if (!command)
        return parser.fail(QStringLiteral("unknown command '%1'").arg(o->command));
    rest = leading + rest;

    bool optionsEnded = false;
    for (int k = 0; k < rest.size(); ++k) {
        const QString &arg = rest[k];
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            o->arguments << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = arg == QLatin1String("-h") ? QStringLiteral("help") : arg.mid(2);
        QString text;
        bool inlineValue = false;
        if (const int eq = name.indexOf(QLatin1Char('=')); eq > 0) {
            text = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        if (!arg.startsWith(QLatin1String("--")) && arg != QLatin1String("-h"))
            return parser.fail(QStringLiteral("unknown option '%1'").arg(arg));
        if (!kCommon.contains(name) && !command->takes(name))
            return parser.fail(QStringLiteral("'%1' does not take --%2").arg(o->command, name));
        if (kValued.contains(name)) {
            if (!inlineValue) {
                if (k + 1 >= rest.size())
                    return parser.fail(QStringLiteral("--%1 needs a value").arg(name));
                text = rest[++k];
            }
            if (!parser.value(name, text))
                return false;
        } else {
            if (inlineValue)
                return parser.fail(QStringLiteral("--%1 takes no value").arg(name));
            parser.flag(name);
        }
    }
    if (o->help)
        return true;
    if (o->arguments.size() < command->minArgs)
        return parser.fail(QStringLiteral("'%1' needs %2").arg(o->command, QLatin1String(command->synopsis)));
    if (o->arguments.size() > command->maxArgs)
        return parser.fail(QStringLiteral("'%1' does not take '%2'").arg(o->command, o->arguments.last()));
    if (o->command == QLatin1String("read") && !o->arguments.isEmpty()) {
        static const QStringList sections{"all",  "system",  "analog",      "discrete",
                                          "comm", "version", "diagnostics", "measurement"};
        if (!sections.contains(o->arguments.first()))
            return parser.fail(QStringLiteral("unknown section '%1' (one of %2)")
                                   .arg(o->arguments.first(), sections.join(QLatin1Char('|'))));
    }
    if (o->count > 0 && o->durationS > 0)
        return parser.fail(QStringLiteral("give --count or --duration, not both"));
    if (o->command == QLatin1String("set-comm") && o->newLine.address == 0 && o->newLine.baudRate == 0 &&
        o->newLine.parityIndex < 0)
        return parser.fail(QStringLiteral("set-comm needs at least one of --address, --baud, --parity"));
    return true;
}

QString CliOptions::usage(const QString &command)
{
    // Descriptions start in one column, each continued in it, so that the
    // manual page made from this text (help2man) keeps every option apart.
    static const char *common = "Common options:\n"
                                "  --port PORT        the serial device (/dev/ttyUSB0 or ttyUSB0, or a path\n"
                                "                     relative to the current folder), a network serial server\n"
                                "                     (tcp://HOST:PORT) or a Modbus TCP gateway (modbus-tcp://HOST,\n"
                                "                     port 502 unless :PORT is given; --address is the unit id);\n"
                                "                     default: the first port listed\n"
                                "  --address N        the curtain's address, 1..247 (default: as ComSet.ini says,\n"
                                "                     as for the window)\n"
                                "  --baud B           9600, 19200 or 38400 (default: as ComSet.ini says)\n"
                                "  --parity P         none, odd or even (default: as ComSet.ini says)\n"
                                "  --home DIR         use DIR/Setting for ComSet.ini and the daily log (default:\n"
                                "                     the window's Setting folder: beside the program, or\n"
                                "                     ~/.local/share/kestra for an installed program)\n"
                                "  --verbose          every log line, frames included, on standard error\n"
                                "  --live-refresh M   fast or standard: the pace on the line (default: fast, every\n"
                                "                     request right after the inter-frame gap; standard: one a\n"
                                "                     poll slot, as the window's {menu:32779} unticked);\n"
                                "                     not remembered\n"
                                "  --lang L           zh or en: the language of the curtain's texts (boxes, pages,\n"
                                "                     differences, the report; default: the window's choice,\n"
                                "                     {popup:32790}, else the system's); not remembered;\n"
                                "                     kestra-cli's own lines, --json output and CSV lines are the\n"
                                "                     same in both\n"
                                "  --tick-ms MS       the engine's tick (default 8); every count of the engine is\n"
                                "                     in ticks, so a shorter tick runs it faster: for tests\n"
                                "                     against kestra-sim only\n"
                                "  --help             this text\n";
    if (const CliCommand *info = CliCommands::find(command)) {
        return QStringLiteral("Usage: kestra-cli %1\n\n%2\n\n%3")
            .arg(QLatin1String(info->synopsis), summaryOf(*info), WindowNames::expand(common));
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
                .arg(WindowNames::expand(common));
    return text;
}
