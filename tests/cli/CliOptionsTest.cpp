// kestra-cli's command line judged in process: what each command line
// becomes, the message a bad one gets (kestra-cli prints it and exits 1),
// and the options each command takes.

#include "cli/CliOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliOptionTable.h"
#include "pages/measurement/MeasurementFields.h"
#include "report/PageFields.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The section names in the order in which the refusal message and the help print them, joined by
// bars. It stands above kBadLines because that table builds a message from it while the globals
// are initialised, and within one source file they are initialised in order of definition. The
// last test holds it against the sections of PageFields, so a new section has to be added here
// too.
const QString kReadSections = QStringLiteral("all|system|analog|discrete|comm|version|diagnostics|measurement");

// One command line that must be refused. The arguments come without the program's name, and the
// message is the whole text expected, not a part of it.
struct BadLine {
    QStringList args;
    QString message;
};

// Numeric ranges are tried just outside their ends: 0 and 248 for an address of 1 to 247, 0 and
// 101 for a tick of 1 to 100, 63K for a size of at least 64K. Where the first word should be a
// command, an unknown option is reported as an unknown command, as with --version; after a command
// it is an unknown option, as with -x.
const BadLine kBadLines[] = {
    {{}, "no command given"},
    {{"--lang", "en"}, "no command given"},
    {{"frobnicate"}, "unknown command 'frobnicate'"},
    {{"--version", "read"}, "unknown command '--version'"},
    {{"read", "everything"}, "unknown section 'everything' (one of " + kReadSections + ")"},
    {{"read", "system", "comm"}, "'read' does not take 'comm'"},
    {{"read", "--address", "0"}, "bad value for --address: '0' (1 to 247)"},
    {{"read", "--address=248"}, "bad value for --address: '248' (1 to 247)"},
    {{"read", "--address", "12x"}, "bad value for --address: '12x' (1 to 247)"},
    {{"read", "--baud", "4800"}, "bad value for --baud: '4800' (9600, 19200 or 38400)"},
    {{"read", "--parity", "space"}, "bad value for --parity: 'space' (none, odd or even)"},
    {{"read", "--port="}, "bad value for --port: '' (a device path, tcp://HOST:PORT or modbus-tcp://HOST[:PORT])"},
    {{"read", "--home", "/nonexistent/kestra"}, "bad value for --home: '/nonexistent/kestra' (an existing folder)"},
    {{"read", "--tick-ms", "0"}, "bad value for --tick-ms: '0' (1 to 100)"},
    {{"read", "--tick-ms", "101"}, "bad value for --tick-ms: '101' (1 to 100)"},
    {{"read", "--lang", "fr"}, "bad value for --lang: 'fr' (zh or en)"},
    {{"--lang", "EN_us", "ports"}, "bad value for --lang: 'EN_us' (zh or en)"},
    {{"read", "--lang"}, "--lang needs a value"},
    {{"read", "--download"}, "'read' does not take --download"},
    {{"ports", "--fields", "FBB"}, "'ports' does not take --fields"},
    {{"read", "--json=yes"}, "--json takes no value"},
    {{"read", "-x"}, "unknown option '-x'"},
    {{"save"}, "'save' needs save FILE"},
    {{"load", "a.ini", "b.ini"}, "'load' does not take 'b.ini'"},
    {{"replay"}, "'replay' needs replay FILE [--fields FBB,LBB,...] [--beams] [--count N]"},
    {{"set-comm"}, "set-comm needs at least one of --address, --baud, --parity"},
    {{"set-comm", "--from-address", "3"}, "set-comm needs at least one of --address, --baud, --parity"},
    {{"watch", "--fields", "FBB,XYZ"}, "unknown field 'XYZ' (kestra-cli watch --help lists them)"},
    {{"watch", "--fields", ","}, "bad value for --fields: ',' (a comma-separated list of fields)"},
    {{"watch", "--count", "5", "--duration", "2"}, "give --count or --duration, not both"},
    {{"watch", "--count"}, "--count needs a value"},
    {{"watch", "--count", "0"}, "bad value for --count: '0' (a whole number above 0)"},
    {{"watch", "--duration", "soon"}, "bad value for --duration: 'soon' (seconds above 0)"},
    {{"watch", "--live-refresh", "quick"}, "bad value for --live-refresh: 'quick' (fast or standard)"},
    {{"watch", "--record="}, "bad value for --record: '' (a file name)"},
    {{"watch", "--record-max-size", "63K"},
     "bad value for --record-max-size: '63K' (a size of at least 64K (K, M or G))"},
    {{"watch", "--record-max-size", "2T"},
     "bad value for --record-max-size: '2T' (a size of at least 64K (K, M or G))"},
    {{"watch", "--record-max-time", "0.5"},
     "bad value for --record-max-time: '0.5' (a time of at least 1s (s, m or h))"},
};

// Runs the rows of kBadLines through the parser and wants both the refusal and its exact words, so
// rewording a message means changing its row.
TEST(CliOptionsTest, ABadCommandLineIsRefusedWithItsReason)
{
    for (const BadLine &line : kBadLines) {
        // Made anew for each row, so that a message or value left by the row before cannot make
        // this one pass.
        CliOptions options;
        QString error;
        // EXPECT rather than ASSERT lets the remaining rows run after one fails; the arguments are
        // printed because the line number is the same for all rows.
        EXPECT_FALSE(CliOptions::parse(line.args, &options, &error)) << line.args.join(' ').toStdString();
        EXPECT_EQ(error, line.message) << line.args.join(' ').toStdString();
    }
}

// One command line that must be accepted, with its own check, since each row looks at different
// members. The check is a std::function because one of the lambdas captures the temporary folder.
struct GoodLine {
    QStringList args;
    std::function<void(const CliOptions &)> check;
};

TEST(CliOptionsTest, AGoodCommandLineBecomesItsOptions)
{
    // Has to live until the loop below has ended: --home takes only an existing folder, and one
    // check refers to this object.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Given relative to the working directory, so that the row using it can show that the parser
    // turns it into an absolute path.
    const QString relativeHome = QDir::current().relativeFilePath(home.path());
    const GoodLine lines[] = {
        {{"read"},
         [](const CliOptions &o) {
             EXPECT_EQ(o.command, "read");
             EXPECT_TRUE(o.arguments.isEmpty());
             EXPECT_FALSE(o.json || o.help || o.verbose);
             // What was not given stays recognisable: 0 is outside the accepted addresses and baud
             // rates, the parity index is -1 (odd is 1, even 2), and the two optionals are empty.
             EXPECT_EQ(o.line.address, 0);
             EXPECT_EQ(o.line.baudRate, 0);
             EXPECT_EQ(o.line.parityIndex, -1);
             EXPECT_FALSE(o.fastLiveRefresh.has_value());
             EXPECT_FALSE(o.language.has_value());
         }},
        // The common options may come before the command.
        {{"--lang", "en", "--verbose", "read", "system", "--json"},
         [](const CliOptions &o) {
             EXPECT_EQ(o.command, "read");
             EXPECT_EQ(o.arguments, QStringList{"system"});
             // Comparing the optional itself also proves that it was set, as an empty one equals
             // no language.
             EXPECT_EQ(o.language, tk::Language::English);
             EXPECT_TRUE(o.json && o.verbose);
         }},
        {{"read", "--address=5", "--baud", "38400", "--parity", "E", "--tick-ms", "2"},
         [](const CliOptions &o) {
             EXPECT_EQ(o.line.address, 5);
             EXPECT_EQ(o.line.baudRate, 38400);
             // The letter E stands for even parity here, which has index 2.
             EXPECT_EQ(o.line.parityIndex, 2);
             EXPECT_EQ(o.tickMs, 2);
         }},
        {{"--home", relativeHome, "read", "--port", "tcp://localhost:5020"},
         [&home](const CliOptions &o) {
             // Comparing as QDir leaves differences of spelling out. A relative path would pass
             // this too, as it leads to the same folder, so the next check is needed to prove the
             // path absolute.
             EXPECT_EQ(QDir(o.home), QDir(home.path()));
             EXPECT_TRUE(QDir::isAbsolutePath(o.home));
             EXPECT_EQ(o.port, "tcp://localhost:5020");
         }},
        // set-comm: --address, --baud and --parity are where the curtain
        // moves to, the --from- ones where it is reached.
        {{"set-comm", "--address", "12", "--parity", "odd", "--from-address", "3", "--from-baud", "19200"},
         [](const CliOptions &o) {
             EXPECT_EQ(o.newLine.address, 12);
             EXPECT_EQ(o.newLine.parityIndex, 1);
             // The two lines do not fill each other's gaps: --from-baud leaves the new baud rate
             // unset, and --parity odd leaves the parity of the present line at -1.
             EXPECT_EQ(o.newLine.baudRate, 0);
             EXPECT_EQ(o.line.address, 3);
             EXPECT_EQ(o.line.baudRate, 19200);
             EXPECT_EQ(o.line.parityIndex, -1);
         }},
        {{"find", "--all", "--baud", "19200", "--live-refresh", "standard"},
         [](const CliOptions &o) {
             EXPECT_TRUE(o.all);
             EXPECT_EQ(o.line.baudRate, 19200);
             // True only if the option was given and means standard. EXPECT_FALSE on the optional
             // would test whether it holds a value, which it does.
             EXPECT_EQ(o.fastLiveRefresh, false);
         }},
        // Field names in any case, spaces around them, as watch prints them.
        {{"watch", "--fields", "fbb, lbb,ao1peak,TOTAL", "--beams", "--count", "3"},
         [](const CliOptions &o) {
             EXPECT_EQ(o.fields, (QStringList{"FBB", "LBB", "AO1Peak", "total"}));
             EXPECT_TRUE(o.beams);
             EXPECT_EQ(o.count, 3);
         }},
        {{"watch", "--duration", "2.5", "--record", "r.krec", "--record-max-size", "64k", "--record-max-time", "2m"},
         [](const CliOptions &o) {
             EXPECT_DOUBLE_EQ(o.durationS, 2.5);
             EXPECT_EQ(o.recordFile, "r.krec");
             // The smallest size accepted, 65536 bytes, with a small k; kBadLines has 63K refused.
             EXPECT_EQ(o.recordMaxBytes, 64 * 1024);
             // 2m is 2 * 60 * 1000 milliseconds.
             EXPECT_EQ(o.recordMaxMs, 120'000);
         }},
        // A bare size is megabytes, a bare time seconds.
        {{"watch", "--record", "r.krec", "--record-max-size", "3", "--record-max-time", "90"},
         [](const CliOptions &o) {
             EXPECT_EQ(o.recordMaxBytes, 3 * 1024 * 1024);
             EXPECT_EQ(o.recordMaxMs, 90'000);
         }},
        // After --, and "-" alone, are arguments.
        {{"load", "--", "-parameters.ini"},
         [](const CliOptions &o) { EXPECT_EQ(o.arguments, QStringList{"-parameters.ini"}); }},
        {{"save", "-"}, [](const CliOptions &o) { EXPECT_EQ(o.arguments, QStringList{"-"}); }},
        {{"load", "p.ini", "--download"},
         [](const CliOptions &o) {
             EXPECT_EQ(o.arguments, QStringList{"p.ini"});
             EXPECT_TRUE(o.download);
         }},
        // Help is asked for before anything is missing.
        {{"-h"},
         [](const CliOptions &o) {
             // The same line without -h has no command and would be refused with "no command
             // given".
             EXPECT_TRUE(o.help);
             EXPECT_TRUE(o.command.isEmpty());
         }},
        {{"save", "--help"},
         [](const CliOptions &o) {
             // save without its FILE is refused in kBadLines; asking for help lifts that demand.
             EXPECT_TRUE(o.help);
             EXPECT_EQ(o.command, "save");
         }},
    };
    for (const GoodLine &line : lines) {
        CliOptions options;
        QString error;
        EXPECT_TRUE(CliOptions::parse(line.args, &options, &error))
            << line.args.join(' ').toStdString() << ": " << error.toStdString();
        // The checks do not know which row they belong to, so the trace adds the command line to
        // any failure inside them.
        SCOPED_TRACE(line.args.join(' ').toStdString());
        line.check(options);
    }
}

// The options every command takes, and those of each command besides them,
// as `kestra-cli COMMAND --help` lists them.
const QStringList kCommonOptions{"port",    "home", "address", "baud",         "parity",
                                 "verbose", "help", "tick-ms", "live-refresh", "lang"};
// The expected options are written out by hand instead of being read from the program's tables, so
// a change there shows up as a failure here. An empty list means that the command takes the common
// options only. The map iterates by name, so the order of the commands is checked separately
// against CliOptions::commands().
const std::map<QString, QStringList> kOwnOptions{
    {"ports", {"json"}},
    {"find", {"json", "all"}},
    {"read", {"json"}},
    {"save", {}},
    {"load", {"download"}},
    {"report", {}},
    {"diff", {"json"}},
    {"set-comm", {"from-address", "from-baud", "from-parity"}},
    {"watch", {"fields", "beams", "count", "duration", "record", "record-max-size", "record-max-time"}},
    {"doctor", {"json", "apply"}},
    {"replay", {"fields", "beams", "count"}},
    {"params", {"json", "set"}},
    {"registers", {"csv", "json"}},
};

// A good value of each option that takes one.
const std::map<QString, QString> kGoodValues{
    {"port", "/dev/ttyUSB0"}, {"address", "7"},         {"baud", "9600"},     {"parity", "none"},
    {"tick-ms", "8"},         {"live-refresh", "fast"}, {"lang", "zh"},       {"from-address", "2"},
    {"from-baud", "9600"},    {"from-parity", "even"},  {"fields", "FBB"},    {"count", "1"},
    {"duration", "1"},        {"set", "scanMethod=1"},  {"record", "r.krec"}, {"record-max-size", "1"},
    {"record-max-time", "1"},
};

// Tries every option with every command, one at a time: 10 common and 16 own options make 26, with
// 13 commands 338 lines. Each must be accepted or refused exactly as kOwnOptions and
// kCommonOptions say.
TEST(CliOptionsTest, EachCommandTakesItsOwnOptionsAndTheCommonOnes)
{
    EXPECT_EQ(CliOptions::commands(), (QStringList{"ports", "find", "read", "save", "load", "report", "diff",
                                                   "set-comm", "watch", "doctor", "replay", "params", "registers"}));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QStringList everyOption = kCommonOptions;
    for (const auto &[command, own] : kOwnOptions)
        everyOption += own;
    // Several commands share an option, json for one, and it needs trying only once with each
    // command.
    everyOption.removeDuplicates();
    for (const auto &[command, own] : kOwnOptions) {
        for (const QString &option : everyOption) {
            // What the command needs besides the option.
            QStringList args{command};
            // Without its argument such a command would be refused for that reason, even when the
            // option under test is fine.
            if (command == "save" || command == "load" || command == "report" || command == "diff" ||
                command == "replay" || command == "params")
                args << "file";
            // set-comm needs at least one new setting, so a baud rate is supplied, except when
            // --baud is itself the option under test and would otherwise be given twice.
            if (command == "set-comm" && option != "baud")
                args << "--baud"
                     << "19200";
            args << "--" + option;
            // The folder exists only at run time, so its path cannot stand in kGoodValues. An
            // option found in neither place is passed bare, as a flag like --json must be; a new
            // option that takes a value therefore needs an entry in kGoodValues, or its line fails
            // here.
            if (option == "home")
                args << home.path();
            else if (kGoodValues.count(option))
                args << kGoodValues.at(option);

            CliOptions options;
            QString error;
            const bool parsed = CliOptions::parse(args, &options, &error);
            // For an option the command does not take, the exact message is compared, which shows
            // that the option was the reason: "ports --fields FBB" must give "'ports' does not
            // take --fields". Since one option is tried at a time, pairs that exclude each other,
            // such as --count and --duration, never meet here.
            if (kCommonOptions.contains(option) || own.contains(option))
                EXPECT_TRUE(parsed) << args.join(' ').toStdString() << ": " << error.toStdString();
            else
                EXPECT_EQ(error, QStringLiteral("'%1' does not take --%2").arg(command, option));
        }
    }
}

// The command table names each command's own options; the option table
// describes them: every name the one gives, the other holds, as an option
// of its own (the common ones need no naming), and none is left to no
// command.
TEST(CliOptionsTest, EveryOptionACommandNamesIsDescribedOnce)
{
    // Collects the names over all commands for the second loop. Repeats do no harm, as only
    // membership is asked.
    QStringList named;
    for (const CliCommand &command : CliCommands::all())
        for (const QString &name : QString::fromLatin1(command.options).split(' ', Qt::SkipEmptyParts)) {
            const CliOption *option = CliOptionTable::find(name);
            // ASSERT, because the next check dereferences the pointer.
            ASSERT_NE(option, nullptr) << command.name << " takes --" << name.toStdString() << ", which is no option";
            EXPECT_FALSE(option->common) << command.name << " names the common option --" << name.toStdString();
            named << name;
        }
    // The other direction: an option in the table that is not common must have been named by some
    // command above.
    for (const CliOption &option : CliOptionTable::all())
        EXPECT_TRUE(option.common || named.contains(QLatin1String(option.name)))
            << "no command takes --" << option.name;
}

// Every command has a help of its own that names its options; the overview
// names every command.
TEST(CliOptionsTest, TheHelpNamesEveryCommandAndItsOptions)
{
    const QString overview = CliOptions::usage();
    for (const auto &[command, own] : kOwnOptions) {
        // The line break and the two spaces tie the match to the start of an entry, so a command
        // merely mentioned in running text does not count.
        EXPECT_TRUE(overview.contains(QStringLiteral("\n  ") + command)) << command.toStdString();
        const QString help = CliOptions::usage(command);
        // The character after the name is checked as well, so that a longer word beginning with
        // the name does not pass. A line break is allowed for a usage line that ends with the
        // name.
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: kestra-cli ") + command + QLatin1Char(' ')) ||
                    help.startsWith(QStringLiteral("Usage: kestra-cli ") + command + QLatin1Char('\n')))
            << help.toStdString();
        // The tests' own tick is taken but never offered.
        for (const QString &option : own + kCommonOptions)
            EXPECT_EQ(help.contains(QStringLiteral("--") + option), option != QLatin1String("tick-ms"))
                << command.toStdString() << " --" << option.toStdString();
    }
}

// watch takes the fields by the measurement page's own names, and its help
// lists them all.
TEST(CliOptionsTest, WatchTakesEveryFieldOfTheMeasurementPage)
{
    const QStringList names = MeasurementFields::names();
    CliOptions options;
    QString error;
    ASSERT_TRUE(CliOptions::parse({"watch", "--fields", names.join(',')}, &options, &error)) << error.toStdString();
    // The parsed list must keep the spelling and the order of the names given.
    EXPECT_EQ(options.fields, names);
    const QString help = CliOptions::usage("watch");
    // Cuts the list out of the help: everything after the first "Fields: ", then the part before "
    // (default". simplified() turns line breaks and indentation into single spaces, so the help
    // may wrap the list anywhere, but those two markers have to stay around it.
    EXPECT_EQ(help.section("Fields: ", 1).section(" (default", 0, 0).simplified(), names.join(' '))
        << help.toStdString();
}

// `read SECTION` takes the sections the pages have, and names them when it
// is given another.
TEST(CliOptionsTest, ReadTakesEverySectionOfThePages)
{
    // "all" is no section of the pages, so it is added by hand.
    QStringList sections{"all"};
    for (const PageSection &section : PageFields::sections())
        sections << section.name;
    for (const QString &section : sections) {
        CliOptions options;
        QString error;
        EXPECT_TRUE(CliOptions::parse({"read", section}, &options, &error)) << error.toStdString();
    }
    // Both lists are sorted because only their contents have to agree, not their order; a name
    // missing or listed twice on one side still shows. The parser loop above has finished with the
    // list by then.
    std::sort(sections.begin(), sections.end());
    QStringList named = kReadSections.split(QLatin1Char('|'));
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, sections);
    // Here the order does count: the usage line must carry the names exactly as kReadSections
    // writes them.
    EXPECT_TRUE(CliOptions::usage("read").startsWith("Usage: kestra-cli read [" + kReadSections + "]"));
}

} // namespace
