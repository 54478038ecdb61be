/*
 * Turns the text of each option into members of CliOptions by way of one constant table. A row is
 * either a switch, which names the member to set, or has a read function that parses the text,
 * checks it, stores the value and returns false to refuse it. The small readers at the top are
 * shared between rows so that, for example, --baud and --from-baud accept the same rates. The
 * command must be stored in CliOptions before --address, --baud or --parity is read, because
 * namedLine chooses their target by it. Two static_asserts check the table when it is compiled.
 */
#include "cli/CliOptionTable.h"

#include "pages/measurement/MeasurementFields.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

// "64M", "90s": a whole number with a unit letter (either case) from
// `units`, or a bare number in `bare` units; 0 when it is neither.
qint64 withUnit(QString text, const QList<QPair<char, qint64>> &units, qint64 bare)
{
    // Stays in force when no letter matches, so a bare number counts in the caller's default unit.
    qint64 scale = bare;
    for (const auto &[letter, factor] : units)
        if (text.endsWith(QLatin1Char(letter), Qt::CaseInsensitive)) {
            scale = factor;
            text.chop(1);
        }
    bool good = false;
    const qint64 value = text.toLongLong(&good);
    // The limit is divided by the scale before anything is multiplied, so the product can't pass
    // 2^40 or overflow. For "64M" the limit is 1048576, so 64 passes and 67108864 is returned;
    // "0", "-5" and a lone "M" give 0.
    if (!good || value <= 0 || value > (qint64(1) << 40) / scale)
        return 0;
    return value * scale;
}

bool readText(const QString &text, QString *into)
{
    *into = text;
    // Only an empty text is refused. Whether a file or port of that name can be opened is not
    // checked here.
    return !text.isEmpty();
}

// --min-gap: a count of samples, or milliseconds with "ms".
bool readObjectGap(const QString &text, CliOptions *o)
{
    bool ok = false;
    // The suffix decides which member is filled, and the other keeps its value: "200ms" sets
    // objectGapMs to 200, while "3" sets objectGapSamples to 3. Zero is accepted as a time but not
    // as a count.
    if (text.endsWith(QLatin1String("ms"), Qt::CaseInsensitive)) {
        const qint64 ms = text.chopped(2).toLongLong(&ok);
        if (ok && ms >= 0)
            o->objectGapMs = ms;
        return ok && ms >= 0;
    }
    const int samples = text.toInt(&ok);
    if (ok && samples >= 1)
        o->objectGapSamples = samples;
    return ok && samples >= 1;
}

// Both ends of the range are allowed. toInt also fails for a number too large for an int, and on
// any refusal *number keeps its old value.
bool readWhole(const QString &text, int low, int high, int *number)
{
    bool good = false;
    const int value = text.toInt(&good);
    if (!good || value < low || value > high)
        return false;
    *number = value;
    return true;
}

bool readBaud(const QString &text, int *baud)
{
    bool good = false;
    const int value = text.toInt(&good);
    // A list and not a range: 14400 lies between two valid rates and is still refused, with *baud
    // left as it was.
    if (!good || (value != 9600 && value != 19200 && value != 38400))
        return false;
    *baud = value;
    return true;
}

bool readParity(const QString &text, int *index)
{
    // Built on the first call and then kept. The keys must be in lower case, because the text is
    // lowered before the lookup: "Even" and "E" both give 2.
    static const QMap<QString, int> names{{"none", 0}, {"n", 0}, {"odd", 1}, {"o", 1}, {"even", 2}, {"e", 2}};
    const auto found = names.find(text.toLower());
    if (found == names.end())
        return false;
    *index = found.value();
    return true;
}

// The settings --address, --baud and --parity give: for set-comm those the
// curtain moves to, for every other command those it is reached at (as
// the --from- ones give for set-comm).
CliOptions::Line &namedLine(CliOptions *o) { return o->command == QLatin1String("set-comm") ? o->newLine : o->line; }

// watch's and replay's fields by the measurement page's names, in any case.
bool readFields(const QString &text, CliOptions *o, QString *refusal)
{
    // A second --fields replaces the first instead of adding to it.
    o->fields.clear();
    const QStringList known = MeasurementFields::names();
    for (const QString &field : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Spaces around a name are ignored, so "FBB, LBB" works as well as "FBB,LBB".
        const auto match = std::find_if(known.begin(), known.end(), [&](const QString &name) {
            return name.compare(field.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (match == known.end()) {
            *refusal = QStringLiteral("unknown field '%1' (kestra-cli watch --help lists them)").arg(field);
            return false;
        }
        // Stores the page's own spelling and not the typed one, in the order typed, so later code
        // can compare names exactly.
        o->fields << *match;
    }
    // A text of commas alone has no parts and never enters the loop; it is refused here, without a
    // message in *refusal.
    return !o->fields.isEmpty();
}

using Refusal = QString *;

// The help speaks of the system it runs on: its port names and the folder an
// installed program keeps its settings in.
#ifdef Q_OS_WIN
#define KESTRA_PORT_EXAMPLE "COM3"
// These are macros because string literals standing side by side are joined by the compiler, which
// lets them sit inside the help texts below; a variable could not.
#define KESTRA_USER_SETTING "%LOCALAPPDATA%\\KESTRA"
#else
#define KESTRA_PORT_EXAMPLE "/dev/ttyUSB0 or ttyUSB0"
#define KESTRA_USER_SETTING "~/.local/share/kestra"
#endif

// The read lambdas capture nothing, so they convert to plain function pointers and the table can
// be constexpr. The from- rows write to line directly, while their common counterparts go through
// namedLine: for set-comm, "--from-address 5 --address 9" puts 5 in line.address and 9 in
// newLine.address.
constexpr CliOption kOptions[] = {
    // The common options, as the help lists them.
    {.name = "port",
     .valueName = "PORT",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readText(text, &o->port); },
     .expected = "a device path, tcp://HOST:PORT or modbus-tcp://HOST[:PORT]",
     .common = true,
     .help = "the serial port (" KESTRA_PORT_EXAMPLE ", or a path\n"
             "relative to the current folder), a network serial server\n"
             "(tcp://HOST:PORT) or a Modbus TCP gateway (modbus-tcp://HOST,\n"
             "port 502 unless :PORT is given; --address is the unit id);\n"
             "default: the one serial port there is (with several, name one)"},
    {.name = "address",
     .valueName = "N",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readWhole(text, 1, 247, &namedLine(o).address); },
     .expected = "1 to 247",
     .common = true,
     .help = "the curtain's address, 1..247 (default: as ComSet.ini says,\n"
             "as for the window)"},
    {.name = "baud",
     .valueName = "B",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readBaud(text, &namedLine(o).baudRate); },
     .expected = "9600, 19200 or 38400",
     .common = true,
     .help = "9600, 19200 or 38400 (default: as ComSet.ini says)"},
    {.name = "parity",
     .valueName = "P",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readParity(text, &namedLine(o).parityIndex); },
     .expected = "none, odd or even",
     .common = true,
     .help = "none, odd or even (default: as ComSet.ini says)"},
    {.name = "home",
     .valueName = "DIR",
     .read =
         [](const QString &text, CliOptions *o, Refusal) {
             if (!QFileInfo(text).isDir())
                 return false;
             // Made absolute at once, so a relative folder keeps its meaning if the current folder
             // changes later.
             o->home = QFileInfo(text).absoluteFilePath();
             return true;
         },
     .expected = "an existing folder",
     .common = true,
     .help = "use DIR/Setting for ComSet.ini and the daily log (default:\n"
             "the window's Setting folder: beside the program, or\n" KESTRA_USER_SETTING " for an installed program)"},
    {.name = "verbose",
     .valueName = nullptr,
     .sets = &CliOptions::verbose,
     .common = true,
     .help = "every log line, frames included, on standard error"},
    {.name = "live-refresh",
     .valueName = "M",
     .read =
         [](const QString &text, CliOptions *o, Refusal) {
             // Compared with case, unlike the parity names: "Fast" is refused.
             if (text != QLatin1String("fast") && text != QLatin1String("standard"))
                 return false;
             o->fastLiveRefresh = text == QLatin1String("fast");
             return true;
         },
     .expected = "fast or standard",
     .common = true,
     .help = "fast or standard: the pace on the line (default: fast, every\n"
             "request right after the inter-frame gap; standard: one a\n"
             "poll slot, as the window's {menu:32779} unticked);\n"
             "not remembered"},
    {.name = "lang",
     .valueName = "L",
     .read =
         [](const QString &text, CliOptions *o, Refusal) {
             // Has no value until parseLanguageCode succeeds, so it must not be read before that
             // check.
             tk::Language language;
             if (!tk::parseLanguageCode(text, &language))
                 return false;
             o->language = language;
             return true;
         },
     .expected = "zh or en",
     .common = true,
     .help = "zh or en: the language of the curtain's texts (boxes, pages,\n"
             "differences, the report; default: the window's choice,\n"
             "{popup:32790}, else the system's); not remembered;\n"
             "kestra-cli's own lines, CSV lines and the JSON's names,\n"
             "numbers and codes are the same in both"},
    {.name = "tick-ms",
     .valueName = "MS",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readWhole(text, 1, 100, &o->tickMs); },
     .expected = "1 to 100",
     .common = true,
     // Every count of the engine is in ticks, so a shorter tick runs it
     // faster: for tests against kestra-sim only.
     .help = "the engine's tick in ms (default 8)",
     .hidden = true},
    {.name = "help", .valueName = nullptr, .sets = &CliOptions::help, .common = true, .help = "this text"},

    // The commands' own options.
    {.name = "from-address",
     .valueName = "N",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readWhole(text, 1, 247, &o->line.address); },
     .expected = "1 to 247"},
    {.name = "from-baud",
     .valueName = "B",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readBaud(text, &o->line.baudRate); },
     .expected = "9600, 19200 or 38400"},
    {.name = "from-parity",
     .valueName = "P",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readParity(text, &o->line.parityIndex); },
     .expected = "none, odd or even"},
    {.name = "json", .valueName = nullptr, .sets = &CliOptions::json},
    {.name = "csv", .valueName = nullptr, .sets = &CliOptions::csv},
    {.name = "set",
     .valueName = "NAME=VALUE",
     .read =
         [](const QString &text, CliOptions *o, Refusal) {
             // Added to a list, so each further --set is kept in the order given.
             o->settings << text;
             // The first = must have at least one character before it: "scanMethod=2" passes,
             // while "=2" (position 0) and "scanMethod" (-1) are refused. An empty value after the
             // = is allowed here.
             return text.indexOf(QLatin1Char('=')) > 0;
         },
     .expected = "NAME=VALUE"},
    {.name = "all", .valueName = nullptr, .sets = &CliOptions::all},
    {.name = "download", .valueName = nullptr, .sets = &CliOptions::download},
    {.name = "apply", .valueName = nullptr, .sets = &CliOptions::apply},
    {.name = "beams", .valueName = nullptr, .sets = &CliOptions::beams},
    {.name = "follow-adapter", .valueName = nullptr, .sets = &CliOptions::followAdapter},
    {.name = "fields", .valueName = "FBB,LBB,...", .read = readFields, .expected = "a comma-separated list of fields"},
    {.name = "count",
     .valueName = "N",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readWhole(text, 1, INT_MAX, &o->count); },
     .expected = "a whole number above 0"},
    {.name = "duration",
     .valueName = "S",
     .read =
         [](const QString &text, CliOptions *o, Refusal) {
             bool good = false;
             o->durationS = text.toDouble(&good);
             // Fractions such as 0.5 are allowed. The upper bound, about 115 days, also refuses an
             // infinite value.
             return good && o->durationS > 0 && o->durationS <= 1e7;
         },
     .expected = "seconds above 0"},
    {.name = "record",
     .valueName = "FILE",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readText(text, &o->recordFile); },
     .expected = "a file name"},
    {.name = "record-max-size",
     .valueName = "SIZE",
     .read =
         [](const QString &text, CliOptions *o, Refusal) {
             // A bare number is in megabytes, so "256" becomes 268435456 bytes. "63K" gives 64512,
             // which is below the minimum of 65536, and the 0 of an unreadable text is refused by
             // the same test.
             o->recordMaxBytes =
                 withUnit(text, {{'K', 1024}, {'M', 1024 * 1024}, {'G', 1024LL * 1024 * 1024}}, 1024 * 1024);
             return o->recordMaxBytes >= 64 * 1024;
         },
     .expected = "a size of at least 64K (K, M or G)"},
    {.name = "record-max-time",
     .valueName = "TIME",
     .read =
         [](const QString &text, CliOptions *o, Refusal) {
             // Here M stands for minutes, not megabytes: "2m" gives 120000 ms and a bare "90"
             // gives 90000.
             o->recordMaxMs = withUnit(text, {{'S', 1000}, {'M', 60 * 1000}, {'H', 3600 * 1000}}, 1000);
             return o->recordMaxMs >= 1000;
         },
     .expected = "a time of at least 1s (s, m or h)"},
    {.name = "picture",
     .valueName = "FILE.png",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readText(text, &o->picturePath); },
     .expected = "a file name"},
    {.name = "objects",
     .valueName = "FILE.csv",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readText(text, &o->objectsPath); },
     .expected = "a file name, or - for standard output"},
    {.name = "min-beams",
     .valueName = "N",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readWhole(text, 1, 480, &o->objectMinBeams); },
     .expected = "a whole number from 1 to 480"},
    {.name = "min-gap",
     .valueName = "N|MSms",
     .read = [](const QString &text, CliOptions *o, Refusal) { return readObjectGap(text, o); },
     .expected = "a number of samples from 1, or a time such as 200ms"},
};

// Each option is a switch or reads a value, never both; the help speaks of
// every common one; and no name is given twice.
constexpr bool everyOptionIsWhole()
{
    return std::ranges::all_of(kOptions, [](const CliOption &option) {
        const bool valued = option.read != nullptr;
        // A row with read must have a valueName and no sets, and a row without read the reverse. A
        // row with both or neither fails, as does a common one with an empty help text.
        return valued == (option.valueName != nullptr) && valued == (option.sets == nullptr) &&
               (!option.common || *option.help != '\0');
    });
}
static_assert(everyOptionIsWhole(), "an option of kestra-cli is a switch or reads a value, and the help names it");

constexpr bool namesAreUnique()
{
    // Only different rows are compared, told apart by address; string_view makes == compare the
    // letters and not the pointers.
    for (const CliOption &a : kOptions)
        for (const CliOption &b : kOptions)
            if (&a != &b && std::string_view(a.name) == std::string_view(b.name))
                return false;
    return true;
}
static_assert(namesAreUnique(), "two options of kestra-cli with one name");

} // namespace

// The span refers to the static table, so it stays valid for the whole run. It includes the hidden
// tick-ms row, which a caller that prints help has to leave out by its flag.
std::span<const CliOption> CliOptionTable::all() { return kOptions; }

// Expects the name without its dashes and in the exact case: "baud" is found, "--baud" and "Baud"
// are not.
const CliOption *CliOptionTable::find(const QString &name)
{
    for (const CliOption &option : kOptions)
        if (name == QLatin1String(option.name))
            return &option;
    // Null means that no row has this name, so the result must be tested before use.
    return nullptr;
}
