/*
 * Holds the constant table of kestra-cli's commands and gives those that talk to a curtain a
 * common start and a common last error line. A row looked up with CliCommands::find tells through
 * takes which options are its own, and its run leads either straight to the command or into
 * onCurtain, which builds a CliSession, starts it and only then calls the command. The session
 * lives for that one call, so these functions keep no state between commands. Two static_asserts
 * stop the build when a row has no function or shares its name with another.
 */
#include "cli/CliCommands.h"

#include "cli/CliSession.h"
#include "cli/DoctorCommand.h"
#include "cli/ExitCode.h"
#include "cli/FindCommand.h"
#include "cli/ParameterCommand.h"
#include "cli/ParamsCommand.h"
#include "cli/PortsCommand.h"
#include "cli/ReadCommand.h"
#include "cli/RecordsCommand.h"
#include "cli/RegistersCommand.h"
#include "cli/ReplayCommand.h"
#include "cli/SetCommCommand.h"
#include "cli/WatchCommand.h"

#include "link/PortName.h"
#include "toolkit/Translation.h"

#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <string_view>

namespace {

// A command on a curtain: the session started first (the log opened, the
// port chosen and opened).
// The line a command tried, as a person would try it again: the port, and
// the address and baud rate on it (the rate is a server's or a gateway's
// behind one).
QString lineTried(CliSession &session)
{
    // Takes the name from the session and not from the options, so a port that the session chose
    // by itself is named too.
    const serial::PortName port(session.portName());
    if (port.isGateway())
        return QStringLiteral("%1 (unit id %2; the baud rate is the gateway's)")
            .arg(session.portName())
            .arg(session.address());
    // Neither the session's baud rate nor its parity is printed here, so the message can't name a
    // setting that the line behind the server may not use.
    if (port.isNetwork())
        return QStringLiteral("%1 (address %2; the baud rate is the server's)")
            .arg(session.portName())
            .arg(session.address());
    // A port that is neither a gateway nor on the network ends here, with all four values in the
    // text. Each arg call replaces the lowest number still left, so the calls must stay in the
    // order port, address, rate, parity. Of the four, the parity name is the one that goes through
    // tk::tr.
    return QStringLiteral("%1 (address %2, %3 baud, parity %4)")
        .arg(session.portName())
        .arg(session.address())
        .arg(session.baudRate())
        .arg(tk::tr(session.line().parityName()));
}

// A command on a curtain: the session started first (the log opened, the
// port chosen and opened). A command the curtain never answered ends with
// one error line naming what was tried; the boxes before it said why.
template <int (*command)(CliSession &)>
int onCurtain(const CliOptions &options, const SettingLocation &setting)
{
    // The command is a template argument so that each one yields a plain function with the Runner
    // signature, which the constexpr table can hold. The session is a local object: it outlives
    // the command and the error line below, both of which use it, and is destroyed on either
    // return.
    CliSession session(options, setting);
    // After a failed start the command is not called, so a command may count on a started session.
    // This path returns the no-answer code without the line about what was tried.
    if (!session.start())
        return kExitNoAnswer;
    // The code is kept and not returned at once, because the check below needs both it and the
    // state in which the command left the session.
    const int code = command(session);
    // The search says itself where it looked for a curtain.
    const bool searched = options.command == QLatin1String("find");
    // All four conditions must hold before the line is written. Any other exit code, such as the 5
    // of a diff that found differences, fails the first test. A session whose connected is still 1
    // did reach the curtain, so "no answer" would be misleading, and one that was interrupted did
    // not end by a silent curtain.
    if (code == kExitNoAnswer && !searched && session.st().connected != 1 && !session.interrupted()) {
        // Tells a silent curtain from a port that did not open. On ttyUSB0 at address 1 the line
        // goes on with "no answer from the curtain on ttyUSB0 (address 1" when the last open gave
        // Ok, and with "could not open ttyUSB0 (address 1" for any other result.
        const bool opened = session.curtain().port().lastOpenResult() == serial::SerialBackend::OpenResult::Ok;
        QTextStream(stderr) << "kestra-cli: error: "
                            << (opened ? QStringLiteral("no answer from the curtain on ")
                                       : QStringLiteral("could not open "))
                            << lineTried(session) << Qt::endl;
    }
    // The error line does not alter the result: the command's own code is passed on either way.
    return code;
}

// Fits PortsCommand::run, which takes just the json switch, to the Runner signature. It goes round
// onCurtain, because a session would first want a port to be chosen and opened, and a list of the
// ports must not depend on that.
int listPorts(const CliOptions &options, const SettingLocation &) { return PortsCommand::run(options.json); }

// Has exactly the type int(CliSession &) that the template argument of onCurtain asks for. An
// ordinary call like the one inside may use default arguments and conversions, which a template
// argument can't.
int watch(CliSession &session) { return WatchCommand::run(session); }

// The order here is the order all() hands out. Initialisers must follow the member order of
// CliCommand, so paints stands just before run. The options have no dashes; set-comm lists only
// the from- names, because address, baud and parity are common options that namedLine in
// CliOptionTable sends to the new settings. Marks such as {menu:32773} are kept as written, and
// the texts also hold ordinary braces such as {min, median, p99}, so a brace alone does not make a
// mark. With maxArgs 64, params has room for FILE and 63 more arguments.
constexpr CliCommand kCommands[] = {
    {.name = "ports",
     .synopsis = "ports [--json]",
     .brief = "list the serial ports and their adapters",
     .summary = "Lists the serial ports: the device, its /dev/serial/by-id name and the USB adapter's\n"
                "description where there is one. With --json, a list of objects.",
     .options = "json",
     .minArgs = 0,
     .maxArgs = 0,
     .run = listPorts},
    {.name = "find",
     .synopsis = "find [--baud START] [--all] [--json]",
     .brief = "search the curtain's address and baud rate",
     .summary = "Searches the curtain's address and baud rate as the window's {control:102:1060} does: every\n"
                "address 1..247 at one rate, then the next rate (9600 -> 19200 -> 38400 -> 9600),\n"
                "starting at --baud (default: ComSet.ini). Progress on standard error; prints the\n"
                "address and baud rate found. An address whose answer came back damaged is asked\n"
                "again at once. Gives up after three rounds of all three rates (each silent address\n"
                "asked three times, in case a noisy line lost its answer; one round with\n"
                "--live-refresh standard).\n"
                "Behind a network serial server (tcp://) the rate is the server's: only the address\n"
                "is printed. Through a Modbus TCP gateway (--port modbus-tcp://...) it walks the unit\n"
                "ids 1..247 once (the baud rate is the gateway's) and prints the unit id found.\n"
                "With --json, one object: {\"address\": N, \"baud\": B}, baud null behind a network\n"
                "serial server or a gateway (and \"gateway\": true through a gateway); with --all, a list\n"
                "of such objects with \"beams\" and \"versions\" too.\n"
                "With --all, goes on after each curtain found until those rounds are done and lists\n"
                "every curtain that answered once (a multi-drop line may carry several), each with\n"
                "its address, baud rate, beam count and versions (receiver, emitter, comm module).",
     .options = "json all",
     .minArgs = 0,
     .maxArgs = 0,
     .run = onCurtain<FindCommand::run>},
    {.name = "read",
     .synopsis = "read [all|system|analog|discrete|comm|version|diagnostics|measurement] [--json]",
     .brief = "print the values of the pages",
     .summary = "Connects, reading only the register blocks the chosen pages show, and prints\n"
                "their values with the names, units and formats the window shows. Default: all.\n"
                "With --json, one object with a member per page, each holding the page's values by\n"
                "field name: a number as a JSON number, a list's item as {\"code\": N, \"text\": \"...\"}\n"
                "(N its place in the page's list, the text in the language of --lang), any other\n"
                "value as its text (docs/kestra-cli.schema.json).",
     .options = "json",
     .minArgs = 0,
     .maxArgs = 1,
     .run = onCurtain<ReadCommand::run>},
    {.name = "save",
     .synopsis = "save FILE",
     .brief = "save the curtain's parameters to a file",
     .summary = "Connects and saves the curtain's parameters to FILE exactly as {menu:32773} saves\n"
                "Parameter.ini (an existing file keeps its other lines).",
     .options = "",
     .minArgs = 1,
     .maxArgs = 1,
     .run = onCurtain<ParameterCommand::save>},
    {.name = "load",
     .synopsis = "load FILE [--download]",
     .brief = "import a parameter file (and download it)",
     .summary = "Connects and imports FILE as {menu:32774} does (the beam count must match the\n"
                "curtain's); with --download the parameters are written to the curtain and verified\n"
                "by reading them back.",
     .options = "download",
     .minArgs = 1,
     .maxArgs = 1,
     .run = onCurtain<ParameterCommand::load>},
    {.name = "report",
     .synopsis = "report FILE.pdf",
     .brief = "write the configuration report (PDF)",
     .summary = "Connects (reading the blocks the report shows) and writes the configuration report as\n"
                "{menu:32782} does: one PDF with the time, the program's version, the line, the\n"
                "modules' part numbers and versions, every setting of the system, analog, discrete and\n"
                "communication pages as they show it, the diagnostics, the mask (a picture of the\n"
                "beams and a list of ranges) and room for signatures. Needs no display.",
     .options = "",
     .minArgs = 1,
     .maxArgs = 1,
     .paints = true,
     .run = onCurtain<RecordsCommand::report>},
    {.name = "diff",
     .synopsis = "diff FILE [--json]",
     .brief = "compare the curtain's parameters with a file",
     .summary = "Connects and compares the curtain's parameters with the parameter file FILE (as\n"
                "save or {menu:32773} writes it) as {menu:32783} does: the beam counts first (a\n"
                "file from a curtain with another beam count is refused, exit 4), then every register\n"
                "that differs, named by its page and field with both values as the page shows them.\n"
                "Exit 0 when they are equal, 5 when they differ.",
     .options = "json",
     .minArgs = 1,
     .maxArgs = 1,
     .run = onCurtain<RecordsCommand::diff>},
    {.name = "set-comm",
     .synopsis = "set-comm [--address N] [--baud B] [--parity P] [--from-address N] [--from-baud B] [--from-parity P]",
     .brief = "move the curtain to new serial settings",
     .summary = "Moves the curtain to new serial settings as the {control:138:1042} page does: writes them, reopens\n"
                "the port at the new settings, reads them back and remembers them in ComSet.ini.\n"
                "Here --address, --baud and --parity are the NEW settings (unnamed ones stay as they\n"
                "are); the curtain is reached at ComSet.ini's settings or at --from-address,\n"
                "--from-baud and --from-parity.",
     .options = "from-address from-baud from-parity",
     .minArgs = 0,
     .maxArgs = 0,
     .run = onCurtain<SetCommCommand::run>},
    {.name = "watch",
     .synopsis = "watch [--fields FBB,LBB,...] [--beams] [--count N | --duration S] [--record FILE]",
     .brief = "print live samples as CSV lines",
     .summary = "Samples live as {control:130:1007} does and prints one CSV line per sample on standard output\n"
                "(a header line first; every line starts with its local time stamp) until the count,\n"
                "the duration or Ctrl-C; then stops the sampling on the curtain.\n"
                "{fields}\n"
                "--beams adds a column with one character per beam: . clear, X blocked, M masked.\n"
                "--record FILE also records the session, from the connect on, into FILE (a .krec\n"
                "recording: docs/recording-format.md), ended at --record-max-size (default 256M;\n"
                "K, M or G; a bare number is megabytes) or --record-max-time (s, m or h; a bare\n"
                "number is seconds; default none). `replay FILE` plays it back.\n"
                "--follow-adapter goes on when the USB adapter is pulled and put back: once the lost\n"
                "line has timed out and the adapter is back under another name (ttyUSB1 for ttyUSB0,\n"
                "another COM number; known by its USB serial number, or by the link --port named, such\n"
                "as /dev/serial/by-id/...), it connects there and samples on; the count and the\n"
                "duration go on too. Without it, a lost line ends watch (exit 2).\n"
                "--objects FILE writes each object (docs/beam-history.md) as a CSV line once it has\n"
                "passed; --objects - prints them in place of the samples. --min-beams N and --min-gap\n"
                "N (samples) or --min-gap MSms set what makes an object (default 1 and 1).",
     .options = "fields beams count duration record record-max-size record-max-time follow-adapter objects "
                "min-beams min-gap",
     .minArgs = 0,
     .maxArgs = 0,
     .run = onCurtain<watch>},
    {.name = "doctor",
     .synopsis = "doctor [--json] [--apply]",
     .brief = "check the line: reply times, adapter, echo, errors",
     .summary = "Connects and checks the line for about ten seconds, reading the diagnostics again and\n"
                "again (nothing is written): the curtain's reply time (from the end of the request on\n"
                "the wire to the first byte of the answer: min, median, 99th percentile), the adapter's\n"
                "latency timer (replies handed over in chunks at a fixed period), RS-485 local echo,\n"
                "the character time against the baud rate, and the errors by kind (CRC, address,\n"
                "length, mismatch, time-out, exception). Behind tcp:// or modbus-tcp:// the round trip\n"
                "instead. Then what to do: the pace, the search's probe window for this adapter, the\n"
                "reply time-out's margin, the adapter's latency timer, what an echo or errors mean.\n"
                "With --apply, keeps the recommended pace and probe window for this adapter (by its USB\n"
                "serial number, else its by-id name, else its port) in KESTRA.ini: whenever that adapter\n"
                "is used again, the search (here and in the window) waits that long for an answer and\n"
                "kestra-cli takes that pace unless --live-refresh names one.\n"
                "With --json, one object: replyTimeMs {min, median, p99}, adapterLatencyMs (null where\n"
                "there is none), echo, charTimeUs, errors {crc, address, length, mismatch, timeout,\n"
                "exception}, exchanges, recommended {pace: fast|standard, probeWindowMs}, advice.",
     .options = "json apply",
     .minArgs = 0,
     .maxArgs = 0,
     .run = onCurtain<DoctorCommand::run>},
    {.name = "replay",
     .synopsis = "replay FILE [--fields FBB,LBB,...] [--beams] [--count N]",
     .brief = "print the samples of a recording as CSV lines",
     .summary = "Plays a recording made by watch --record or by the window (its {popup:32773} menu)\n"
                "through the same engine, as fast as it can, and prints the CSV that watch printed\n"
                "while recording (the time stamps are the recorded ones). Nothing is sent to any\n"
                "curtain. A truncated or damaged file is replayed up to the damage and said on\n"
                "standard error (exit 0); a file that is not a recording, whose header is damaged,\n"
                "or from which nothing can be replayed, exits 1.\n"
                "--picture FILE.png draws the whole recording as the beam history (a row of beams a\n"
                "sample, time downwards) and --objects FILE.csv writes the objects that passed, read\n"
                "straight from the recording without the engine; --min-beams and --min-gap as watch.",
     .options = "fields beams count picture objects min-beams min-gap",
     .minArgs = 1,
     .maxArgs = 1,
     .run = ReplayCommand::run},
    {.name = "params",
     .synopsis = "params FILE [--json] [--set NAME=VALUE ...]",
     .brief = "show or change a parameter file without a curtain",
     .summary = "Prints the parameters of a parameter file (as save or {menu:32773} writes it) as the\n"
                "system, analog and discrete pages show them; no curtain is needed. With --json, one\n"
                "object with a member per page, each holding the values by field name (the names of\n"
                "read --json). With --set NAME=VALUE ... (NAME a field name such as scanMethod or\n"
                "analog1.spanLow; VALUE a list item as the page shows it, its code, or a number) the\n"
                "fields are changed with the checks a page makes before a write (the lists, the\n"
                "ranges with the file's beam count, the page's own check) and the file is saved as\n"
                "the program writes it; values not changed keep their bytes. A value refused leaves\n"
                "the file untouched (exit 4). `load FILE --download` downloads it later.",
     .options = "json set",
     .minArgs = 1,
     .maxArgs = 64, // FILE, then further NAME=VALUE after --set
     .run = ParamsCommand::run},
    {.name = "registers",
     .synopsis = "registers [--csv|--json]",
     .brief = "print the register map for integrators",
     .summary = "Prints the curtain's register map, one row a register, from the program's own\n"
                "register table: address, block, Modbus functions (read 0x03 or 0x04, write 0x10),\n"
                "access, name, type and scaling, unit, meaning and allowed values; no curtain is\n"
                "needed. With --csv, CSV lines (names and meanings in English and Chinese); with\n"
                "--json, one object {\"registers\": [...]} with every register's name and meaning in\n"
                "both languages and its fields' choices as {\"code\": N, \"text\": \"...\"}.",
     .options = "csv json",
     .minArgs = 0,
     .maxArgs = 0,
     .run = RegistersCommand::run},
};

// A row that leaves out .run still compiles, as a member without an initialiser becomes null, and
// the mistake would show only when that command was called. The check can be made by the compiler
// because the table is constexpr and the addresses of functions are constants.
constexpr bool everyCommandRuns()
{
    return std::ranges::all_of(kCommands, [](const CliCommand &command) { return command.run != nullptr; });
}
static_assert(everyCommandRuns(), "a command of kestra-cli needs the function that runs it");

// CliCommands::find returns the first row that matches, so a second row with the same name could
// never be reached. Each pair is compared in both orders, which costs nothing when the program
// runs.
constexpr bool namesAreUnique()
{
    // The addresses keep a row from being compared with itself; without that test each row would
    // match its own name and the build would always stop. The names are wrapped in string_view
    // because == on two char pointers compares the addresses and not the letters.
    for (const CliCommand &a : kCommands)
        for (const CliCommand &b : kCommands)
            if (&a != &b && std::string_view(a.name) == std::string_view(b.name))
                return false;
    return true;
}
static_assert(namesAreUnique(), "two commands of kestra-cli with one name");

} // namespace

// Answers for the command's own options and not for the common ones, so a caller has to allow
// those separately. For set-comm, "from-baud" gives true and "baud" gives false.
bool CliCommand::takes(const QString &option) const
{
    // Split first, so that only a whole name counts: a search in the unsplit string would find
    // "from" in "from-baud" or "record-max" in "record-max-size". SkipEmptyParts turns the empty
    // options of save and report into an empty list, so there even an empty name gives false. Case
    // matters.
    return QString::fromLatin1(options).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(option);
}

// A view of the table and not a copy. The table has static storage, so the span and any pointer
// taken from it stay valid until the program ends.
std::span<const CliCommand> CliCommands::all() { return kCommands; }

// Compares whole names with their case, so "Read" and a shortened "reg" find nothing. A hit is a
// pointer into the table: the caller does not own it and must not delete it.
const CliCommand *CliCommands::find(const QString &name)
{
    // The loop variable has to be a reference. With a copy, the returned address would point to an
    // object that is gone after the return.
    for (const CliCommand &command : kCommands)
        if (name == QLatin1String(command.name))
            return &command;
    // An empty name ends here too, since no row has one. Callers must test for null before they
    // use the result.
    return nullptr;
}
