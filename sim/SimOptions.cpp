/*
 * Turns the simulator's command line into curtain settings, a fault plan, link paths and network
 * endpoints. addTo() registers the rows of kOptions with the parser; after parsing, read() asks
 * for them by the same names through a Reader, which checks each value and hands a good one to a
 * store function. joinTwoWordValues() has to run on the raw arguments before they are parsed, and
 * applyTo() comes last, once there is a curtain. A numeric option that is left out keeps the
 * default its member already has.
 */
#include "sim/SimOptions.h"

#include "sim/Curtain.h"
#include "sim/TcpServer.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <functional>

namespace sim {

namespace {

// One row of the option table. The name is written without the leading dashes, and the pointers
// refer to string literals, which live as long as the program.
struct OptionSpec {
    const char *name;
    const char *valueName; // nullptr: a switch
    const char *help;
};

// The parser knows an option only through this table, so a name used in read() must stand here in
// the same spelling. Ranges and defaults in the help are mere text: the ranges applied are the
// arguments in read(), and the defaults come from the members it fills. Changing one means
// changing the other by hand.
const OptionSpec kOptions[] = {
    // The serial line.
    {"address", "n", "Device address, 1..247 (default 65)."},
    {"baud", "rate", "Baud rate: 9600, 19200 or 38400 (default 19200)."},
    {"parity", "p", "Parity: none, odd or even (default none). A pseudo-terminal does not carry it."},
    {"response-delay", "ms", "Time from the end of a request to the first reply byte (default 4)."},
    {"link", "path",
     "Also make a symbolic link to the pseudo-terminal at this path. An existing "
     "link into /dev/pts is replaced; anything else there is left alone."},
    {"tcp", "host:port",
     "Serve raw RTU frames over TCP on this address instead of a pseudo-terminal, as a "
     "network serial server does (port 0: any free port). Prints tcp://HOST:PORT."},
    {"modbus-tcp", "host:port",
     "Serve the curtain as a Modbus TCP gateway does: MBAP frames on this address, "
     "the curtain's address as its unit id, exception 0x0B for any other unit id "
     "(port 0: any free port). Prints modbus-tcp://HOST:PORT."},
    {"gateway-wrong-transaction-every", "n",
     "Gateway: every n-th reply carries the transaction id of the "
     "request before."},
    {"gateway-stale-every", "n", "Gateway: a late copy of the reply before goes ahead of every n-th reply."},
    {"gateway-path-unavailable", nullptr, "Gateway: answer every request with exception 0x0A."},
    {"gateway-mute", nullptr, "Gateway: take connections and requests, answer nothing (half-open)."},
    // The curtain.
    {"beams", "n", "Number of beams, 0..480 (default 480)."},
    {"spacing", "mm", "Beam spacing code: 5, 10 or 20 (default 10)."},
    {"objects", "n", "Objects moving through the beams (default 2; 0 leaves the beams clear)."},
    {"seed", "n", "Seed of the moving objects (default 1)."},
    {"passing", nullptr,
     "Objects pass one after another from the seed, each blocking a run of beams for 0.3 to 1.5 s; "
     "each is printed once it has passed."},
    {"scan-ms", "ms", "Time of one scan (default 10)."},
    {"emitter-channels", "n", "Emitter channel count, register 0x4000 (default: the beam count)."},
    {"emitter-bad", "n", "Position of the emitter's first faulty channel, 0x4001 (default 0: none)."},
    {"receiver-bad", "n", "Position of the receiver's first faulty channel, 0x4003 (default 0: none)."},
    {"hours", "n", "Operating hours at start (default 1234)."},
    {"receiver-pn", "hex", "Receiver part number, 24 hex digits (dashes allowed)."},
    {"emitter-pn", "hex", "Emitter part number, 24 hex digits."},
    {"comm-pn", "hex", "Communication module part number, 24 hex digits."},
    {"receiver-version", "hex", "Receiver versions, 4 hex digits: software byte, hardware byte (default 0A03)."},
    {"emitter-version", "hex", "Emitter versions, 4 hex digits (default 0A03)."},
    {"comm-version", "hex", "Communication module versions, 4 hex digits (default 0702)."},
    {"calibration-code", "hex:hex", "The two calibration command words (default 55AA:AA55)."},
    {"calibration-fails", nullptr, "The stop-calibration command reports failure (result 2)."},
    {"calibration-refused", nullptr,
     "The enter-calibration command is acknowledged but the curtain stays out of calibration."},
    {"error-code", "n", "Error code reported in the high byte of 0x4005, 0..255 (default 0)."},
    {"error-detail", "n", "Detail in the low byte of 0x4005, 0..255 (default 0)."},
    // Faults.
    {"fault-seed", "n", "Seed of the fault probabilities (default 1)."},
    {"drop-every", "n", "Lose every n-th reply (the request is still carried out)."},
    {"drop-probability", "p", "Lose a reply with probability p, 0..1."},
    {"corrupt-every", "n", "Damage the CRC of every n-th reply."},
    {"corrupt-probability", "p", "Damage a reply's CRC with probability p."},
    {"wrong-address-every", "n", "Answer every n-th request from another address."},
    {"wrong-address-probability", "p", "Answer from another address with probability p."},
    {"wrong-address", "n", "The address used by those replies (default: own address + 1)."},
    {"exception-every", "n", "Refuse every n-th request with an exception reply."},
    {"exception-probability", "p", "Refuse a request with an exception reply with probability p."},
    {"exception-code", "n", "The exception code of those replies (default 4)."},
    {"delay", "ms", "Extra delay before every reply."},
    {"chunk-bytes", "n", "Send replies in chunks of n bytes ..."},
    {"chunk-gap", "ms", "... with this quiet time between chunks."},
    {"silent", nullptr, "Hear nothing and answer nothing, like an unplugged curtain."},
    // The line between master and curtain.
    {"adapter-latency", "ms",
     "Hold the bytes that come in and hand them over in one chunk every ms, 1..255, as a USB "
     "adapter's latency timer does (FTDI's default is 16)."},
    {"echo", nullptr, "RS-485 local echo: every request comes back, paced at the line's rate, before the reply."},
    {"bit-errors", "rate",
     "Flip one random bit of a byte on the line, both ways, with this probability, 0..1 (seeded by --fault-seed)."},
    {"noise-burst-every", "n", "Put 3 to 20 random bytes on the line 2 to 20 ms after every n-th reply."},
    {"duplicate-every", "n", "Send every n-th reply twice, the copy 5 to 20 ms after the first."},
    {"late-reply-every", "n ms", "Send every n-th reply ms late. Write N MS or N:MS, e.g. --late-reply-every 5 300."},
    {"replug-after", "seconds",
     "Pseudo-terminal: after this many seconds the device goes away (an open port hangs up, as when a USB "
     "adapter is pulled, and --link's link goes with it); half a second later a new one appears under another "
     "path, printed on standard output like the first."},
    {"replug-link", "path", "With --replug-after: make a symbolic link to the new pseudo-terminal at this path."},
    {"flip-register", "addr", "Alter this register in every read reply (hex with 0x, or decimal)."},
    {"flip-mask", "mask", "Bits XORed into that register (default 0x0001)."},
    {"refuse-writes", nullptr, "Refuse every register write with exception 04."},
    {"alter-register", "addr", "Store this holding register wrongly when it is written."},
    {"alter-mask", "mask", "Bits XORed into it before it is stored (default 0x0001)."},
    {"verbose", nullptr, "Print every request and reply on standard error."},
};

// Fetches option values by name and remembers whether all of them were good so far. After a bad
// value the reading goes on, but only the first failure writes the message; first means in the
// order of the calls in read(), not in the order typed. It keeps a reference to the parser and the
// pointer to the message, so both must outlive it.
class Reader {
public:
    Reader(const QCommandLineParser &parser, QString *error)
        : m_parser(parser)
        , m_error(error)
    {
    }

    bool ok() const { return m_ok; }
    bool isSet(const char *name) const { return m_parser.isSet(QLatin1String(name)); }

    // Both limits are allowed values. When the option is absent, store is not called and ok() does
    // not change, which is how defaults survive. The hint, if given, is added to the message in
    // brackets.
    void integer(const char *name, int min, int max, const std::function<void(int)> &store, const char *hint = nullptr)
    {
        if (!isSet(name))
            return;
        bool good = false;
        // Base 0 takes the base from the prefix: 0x4100 is 16640, while a leading zero means
        // octal, so 0100 is 64. Text, an empty value or a number too large for int leaves good
        // false.
        const int value = m_parser.value(QLatin1String(name)).toInt(&good, 0);
        check(good && value >= min && value <= max, name, hint);
        if (good && value >= min && value <= max)
            store(value);
    }

    // Two whole numbers, written N:MS or N,MS.
    void pair(const char *name, int maxFirst, int maxSecond, const std::function<void(int, int)> &store,
              const char *hint)
    {
        if (!isSet(name))
            return;
        // Either separator will do: 5:300 and 5,300 both give the parts 5 and 300.
        // joinTwoWordValues() produces the form with the colon.
        const QStringList parts = m_parser.value(QLatin1String(name)).split(QRegularExpression(QStringLiteral("[:,]")));
        bool first = false, second = false;
        // The parts are touched only when there are exactly two. With one or three, both flags
        // stay false and the value is refused. Unlike integer(), these numbers are read as
        // decimal.
        const int a = parts.size() == 2 ? parts[0].toInt(&first) : 0;
        const int b = parts.size() == 2 ? parts[1].toInt(&second) : 0;
        const bool good = first && second && a >= 1 && a <= maxFirst && b >= 0 && b <= maxSecond;
        check(good, name, hint);
        if (good)
            store(a, b);
    }

    // Takes seconds, fractions included, and stores whole milliseconds. The upper limit is one
    // day, 86400000 ms, which fits an int.
    void seconds(const char *name, int *storeMs, const char *hint)
    {
        if (!isSet(name))
            return;
        bool good = false;
        const double value = m_parser.value(QLatin1String(name)).toDouble(&good);
        good = good && value > 0.0 && value <= 86400.0;
        check(good, name, hint);
        // Adding 0.5 rounds to the nearest millisecond: 1.5 s gives 1500. A value such as 0.0002 s
        // would round to 0, so the result is raised to at least 1 and a given time stays distinct
        // from zero.
        if (good)
            *storeMs = std::max(1, static_cast<int>(value * 1000.0 + 0.5));
    }

    void probability(const char *name, double *store)
    {
        if (!isSet(name))
            return;
        bool good = false;
        const double value = m_parser.value(QLatin1String(name)).toDouble(&good);
        check(good && value >= 0.0 && value <= 1.0, name);
        if (good)
            *store = value;
    }

    // Reads count 16-bit words written as one run of hex digits, leftmost word first: 55AA:AA55
    // with a count of 2 gives 0x55AA and 0xAA55. store gets exactly count words or is not called,
    // so callers may index the list without a test.
    void words(const char *name, int count, const std::function<void(const QList<quint16> &)> &store)
    {
        if (!isSet(name))
            return;
        QString digits = m_parser.value(QLatin1String(name));
        // Dashes, colons and spaces go before the length is tested, so they may stand anywhere and
        // do not count as digits.
        digits.remove(QRegularExpression(QStringLiteral("[-:\\s]")));
        // The length must match exactly: six words need 24 digits, so leading zeros have to be
        // typed.
        bool good = digits.size() == 4 * count;
        QList<quint16> values;
        // toUInt() sets good anew for each word. The loop must stop at the first bad one, or a
        // good word after it would hide the failure.
        for (int k = 0; good && k < count; ++k)
            values.append(static_cast<quint16>(digits.mid(4 * k, 4).toUInt(&good, 16)));
        check(good, name);
        if (good)
            store(values);
    }

private:
    void check(bool good, const char *name, const char *hint = nullptr)
    {
        // Once one value has failed, later failures change nothing, so the message keeps naming
        // the first.
        if (good || !m_ok)
            return;
        m_ok = false;
        *m_error =
            QStringLiteral("bad value for --%1: %2").arg(QLatin1String(name), m_parser.value(QLatin1String(name)));
        if (hint)
            *m_error += QStringLiteral(" (%1)").arg(QLatin1String(hint));
    }

    const QCommandLineParser &m_parser;
    QString *m_error;
    bool m_ok = true;
};

// The list must hold at least six words; the calls in read() ask words() for exactly six.
void copyPn(std::array<quint16, 6> &pn, const QList<quint16> &values)
{
    for (int k = 0; k < 6; ++k)
        pn[k] = values[k];
}

} // namespace

// Lets --late-reply-every take its two numbers as separate arguments. The parser gives an option
// one value only, so the second number would be left as a positional argument, which read()
// refuses. Arguments that do not fit the pattern pass through unchanged, and pair() judges the
// result.
QStringList SimOptions::joinTwoWordValues(QStringList arguments)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    // The size is read anew on each round because a join removes an argument.
    for (qsizetype k = 0; k + 1 < arguments.size(); ++k) {
        const QString &option = arguments[k];
        // With the name on its own, two more arguments must follow and the first must be all
        // digits, so a value already written as 5:300 is not joined again.
        const bool spelledApart = option == QLatin1String("--late-reply-every") && k + 2 < arguments.size() &&
                                  number.match(arguments[k + 1]).hasMatch();
        const bool spelledWithEquals = option.startsWith(QLatin1String("--late-reply-every="));
        // The milliseconds are two places after a bare name, or one after the form with the equals
        // sign. The index is in range either way: spelledApart has tested k + 2, and the loop
        // condition covers k + 1.
        const qsizetype msAt = spelledApart ? k + 2 : k + 1;
        if (!(spelledApart || spelledWithEquals) || !number.match(arguments[msAt]).hasMatch())
            continue;
        // The count and the time become one argument: "5" "300" turns into "5:300", and
        // "--late-reply-every=5" "300" into "--late-reply-every=5:300". The time's own argument
        // must then go.
        arguments[msAt - 1] += QLatin1Char(':') + arguments[msAt];
        arguments.removeAt(msAt);
    }
    return arguments;
}

void SimOptions::addTo(QCommandLineParser &parser)
{
    for (const OptionSpec &o : kOptions) {
        QCommandLineOption option(QLatin1String(o.name), QString::fromUtf8(o.help));
        // An option without a value name is a switch to QCommandLineParser and takes no value.
        // Naming one makes the parser expect a value after it.
        if (o.valueName)
            option.setValueName(QLatin1String(o.valueName));
        parser.addOption(option);
    }
}

// Call it after the parser has processed the arguments. On false, error holds the message, and
// members read before the failure may already have new values, so the object is then not to be
// used as a set of defaults. Bad values found by the Reader let the reading go on; the checks
// written out here return at once with a message of their own.
bool SimOptions::read(const QCommandLineParser &parser, QString *error)
{
    Reader r(parser, error);
    CurtainSettings &s = settings;
    r.integer("address", 1, 247, [&](int v) { s.address = v; });
    r.integer("baud", 9600, 38400, [&](int v) { s.baudRate = v; });
    // The range above still admits rates in between, such as 14400, so the three allowed ones are
    // tested by name. If the value was out of range, it was not stored and the member's earlier
    // rate is tested instead; the Reader then reports the failure at the end.
    if (s.baudRate != 9600 && s.baudRate != 19200 && s.baudRate != 38400) {
        *error = QStringLiteral("bad value for --baud: %1").arg(s.baudRate);
        return false;
    }
    if (r.isSet("parity")) {
        // Lower case is compared, so Even and EVEN are taken as well. The message also shows the
        // lower-case form.
        const QString p = parser.value(QStringLiteral("parity")).toLower();
        // The same numbers as parityCode() gives for the letters N, O and E: 0, 1 and 2.
        const int code = p == QLatin1String("none")   ? 0
                         : p == QLatin1String("odd")  ? 1
                         : p == QLatin1String("even") ? 2
                                                      : -1;
        if (code < 0) {
            *error = QStringLiteral("bad value for --parity: %1").arg(p);
            return false;
        }
        s.parity = code;
    }
    r.integer("response-delay", 0, 10000, [&](int v) { s.responseDelayMs = v; });
    // 480 is the highest beam number Measurements provides for; in quarter units it gives 1920. 0
    // is allowed too, and OutputStage guards its full scale against it.
    r.integer("beams", 0, 480, [&](int v) { s.beamCount = v; });
    r.integer("spacing", 0, 255, [&](int v) { s.spacingCode = v; });
    r.integer("objects", 0, 20, [&](int v) { s.objectCount = v; });
    // The value is parsed as an int, so seeds end at INT_MAX, and the cast to quint32 cannot
    // change a value that is not negative.
    r.integer("seed", 0, INT_MAX, [&](int v) { s.sceneSeed = static_cast<quint32>(v); });
    r.integer("scan-ms", 1, 1000, [&](int v) { s.scanIntervalMs = v; });
    r.integer("emitter-channels", 0, 480, [&](int v) { s.emitterChannels = v; });
    r.integer("emitter-bad", 0, 65535, [&](int v) { s.emitterBadChannel = v; });
    r.integer("receiver-bad", 0, 65535, [&](int v) { s.receiverBadChannel = v; });
    r.integer("hours", 0, INT_MAX, [&](int v) { s.operatingHours = static_cast<quint32>(v); });
    r.words("receiver-pn", 6, [&](const QList<quint16> &v) { copyPn(s.receiverPn, v); });
    r.words("emitter-pn", 6, [&](const QList<quint16> &v) { copyPn(s.emitterPn, v); });
    r.words("comm-pn", 6, [&](const QList<quint16> &v) { copyPn(s.commPn, v); });
    r.words("receiver-version", 1, [&](const QList<quint16> &v) { s.receiverVersion = v[0]; });
    r.words("emitter-version", 1, [&](const QList<quint16> &v) { s.emitterVersion = v[0]; });
    r.words("comm-version", 1, [&](const QList<quint16> &v) { s.commVersion = v[0]; });
    // The word before the separator becomes word0 and the one after it word1; their order matters.
    r.words("calibration-code", 2, [&](const QList<quint16> &v) {
        s.calibrationCode.word0 = v[0];
        s.calibrationCode.word1 = v[1];
    });
    // Switches are assigned whether given or not, so unlike the numeric options they overwrite
    // what the member held before.
    s.passingObjects = r.isSet("passing");
    // These two options name the failure while the members name the success, hence the negation:
    // without the options both are true.
    s.calibrationSucceeds = !r.isSet("calibration-fails");
    s.calibrationEnters = !r.isSet("calibration-refused");
    // Each number is one byte of register 0x4005, hence the limit of 255.
    r.integer("error-code", 0, 255, [&](int v) { errorCode = v; });
    r.integer("error-detail", 0, 255, [&](int v) { errorDetail = v; });

    FaultPlan &f = faults;
    r.integer("fault-seed", 0, INT_MAX, [&](int v) { f.seed = static_cast<quint32>(v); });
    // For the options that act on every n-th reply or request, n starts at 1. A 0 is refused and
    // not taken as off; to leave such a fault at its default, leave the option out.
    r.integer("drop-every", 1, INT_MAX, [&](int v) { f.drop.everyNth = v; });
    r.probability("drop-probability", &f.drop.probability);
    r.integer("corrupt-every", 1, INT_MAX, [&](int v) { f.corruptCrc.everyNth = v; });
    r.probability("corrupt-probability", &f.corruptCrc.probability);
    r.integer("wrong-address-every", 1, INT_MAX, [&](int v) { f.wrongAddress.everyNth = v; });
    r.probability("wrong-address-probability", &f.wrongAddress.probability);
    r.integer("wrong-address", 0, 255, [&](int v) { f.wrongAddressValue = v; });
    r.integer("exception-every", 1, INT_MAX, [&](int v) { f.exception.everyNth = v; });
    r.probability("exception-probability", &f.exception.probability);
    r.integer("exception-code", 0, 255, [&](int v) { f.exceptionCode = v; });
    r.integer("delay", 0, 60000, [&](int v) { f.extraDelayMs = v; });
    // 256 bytes is the longest RTU frame, so a larger chunk would split nothing. The minimum of 1
    // rules out chunks that carry no bytes.
    r.integer("chunk-bytes", 1, 256, [&](int v) { f.chunkBytes = v; });
    r.integer("chunk-gap", 0, 60000, [&](int v) { f.chunkGapMs = v; });
    f.silent = r.isSet("silent");
    r.integer(
        "adapter-latency", 1, 255, [&](int v) { f.adapterLatencyMs = v; },
        "1 to 255 ms, the range of an adapter's latency timer");
    f.echo = r.isSet("echo");
    r.probability("bit-errors", &f.bitErrorRate);
    r.integer("noise-burst-every", 1, INT_MAX, [&](int v) { f.noiseBurstEvery = v; });
    r.integer("duplicate-every", 1, INT_MAX, [&](int v) { f.duplicateEvery = v; });
    // Both numbers arrive together or not at all, so the plan cannot get a new count with an old
    // delay. The delay may be 0 and goes up to 600000 ms, ten minutes.
    r.pair(
        "late-reply-every", INT_MAX, 600000,
        [&](int n, int ms) {
            f.lateReplyEvery = n;
            f.lateReplyMs = ms;
        },
        "write N MS or N:MS, e.g. --late-reply-every 5 300");
    // Any 16-bit address is accepted, whether or not a register block covers it. Thanks to base 0
    // in integer(), it can be typed as 0x4100 or as 16640.
    r.integer("flip-register", 0, 0xFFFF, [&](int v) { f.flipRegister = v; });
    r.integer("flip-mask", 0, 0xFFFF, [&](int v) { f.flipMask = static_cast<quint16>(v); });
    f.refuseWrites = r.isSet("refuse-writes");
    r.integer("alter-register", 0, 0xFFFF, [&](int v) { f.alterRegister = v; });
    r.integer("alter-mask", 0, 0xFFFF, [&](int v) { f.alterMask = static_cast<quint16>(v); });

    // value() gives an empty string for an option that was not set, so an empty path stands for no
    // link.
    linkPath = parser.value(QStringLiteral("link"));
    r.seconds("replug-after", &replugAfterMs, "seconds, more than 0");
    replugLinkPath = parser.value(QStringLiteral("replug-link"));
    // Without a replug there is no second pseudo-terminal for this link to point to, so the option
    // alone is an error and is not silently ignored.
    if (r.isSet("replug-link") && !r.isSet("replug-after")) {
        *error = QStringLiteral("--replug-link names the link to the pseudo-terminal that --replug-after brings");
        return false;
    }
    // The two network modes have no pseudo-terminal that could go away.
    if (r.isSet("replug-after") && (r.isSet("tcp") || r.isSet("modbus-tcp"))) {
        *error = QStringLiteral("--replug-after pulls a pseudo-terminal: it does not go with --tcp or --modbus-tcp");
        return false;
    }
    tcpEndpoint = parser.value(QStringLiteral("tcp"));
    // Only there to receive parseEndpoint()'s results: the call serves as a syntax test here, and
    // what is kept is the endpoint as typed. Both network options can therefore share the two
    // variables.
    QHostAddress address;
    quint16 port = 0;
    if (r.isSet("tcp") && !TcpServer::parseEndpoint(tcpEndpoint, &address, &port)) {
        *error = QStringLiteral("bad value for --tcp: %1 (write HOST:PORT, e.g. 127.0.0.1:5020)").arg(tcpEndpoint);
        return false;
    }
    gatewayEndpoint = parser.value(QStringLiteral("modbus-tcp"));
    if (r.isSet("modbus-tcp") && !TcpServer::parseEndpoint(gatewayEndpoint, &address, &port)) {
        *error = QStringLiteral("bad value for --modbus-tcp: %1 (write HOST:PORT, e.g. 127.0.0.1:5502)")
                     .arg(gatewayEndpoint);
        return false;
    }
    // Tested after both endpoints, so a badly written one is reported before the conflict.
    if (r.isSet("tcp") && r.isSet("modbus-tcp")) {
        *error = QStringLiteral("--tcp and --modbus-tcp exclude each other: the curtain is served one way");
        return false;
    }
    r.integer("gateway-wrong-transaction-every", 1, INT_MAX, [&](int v) { gatewayFaults.wrongTransactionEvery = v; });
    r.integer("gateway-stale-every", 1, INT_MAX, [&](int v) { gatewayFaults.staleReplyEvery = v; });
    gatewayFaults.pathUnavailable = r.isSet("gateway-path-unavailable");
    gatewayFaults.mute = r.isSet("gateway-mute");
    verbose = r.isSet("verbose");
    // Asked only while the Reader is content; otherwise this message would replace the one about
    // the first bad value.
    if (r.ok() && !parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }
    // False here means a value failed in the Reader, whose message is already in error.
    return r.ok();
}

// Hands over only what goes into a curtain that already exists. The curtain settings, gateway
// faults, endpoints and link paths are left for the caller to pass on.
void SimOptions::applyTo(Curtain &curtain) const
{
    // The whole plan is replaced, so faults set on the curtain earlier are lost.
    curtain.faults() = faults;
    curtain.setErrorCode(errorCode, errorDetail);
}

} // namespace sim
