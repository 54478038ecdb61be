#include "sim/unix/PtyServer.h"

#include "link/Tick.h"
#include "sim/Curtain.h"
#include "sim/ModbusSlave.h"
#include "sim/PaceTimer.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

struct SpeedEntry {
    speed_t code;
    int rate;
};

const SpeedEntry kSpeeds[] = {
    {B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
    {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200},
};

speed_t speedCode(int rate)
{
    for (const SpeedEntry &s : kSpeeds)
        if (s.rate == rate)
            return s.code;
    return B19200;
}

int speedRate(speed_t code)
{
    for (const SpeedEntry &s : kSpeeds)
        if (s.code == code)
            return s.rate;
    return 0;
}

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PtyServer::PtyServer(Curtain *curtain, QObject *parent)
    : QObject(parent)
    , m_owned(curtain ? nullptr : std::make_unique<Curtain>())
    , m_curtain(curtain ? curtain : m_owned.get())
{
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    m_clockTimer.setInterval(kTickIntervalMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &PtyServer::onClock);
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &PtyServer::onSilence);
    m_paceTimer.setTimerType(Qt::PreciseTimer);
    m_paceTimer.setSingleShot(true);
    connect(&m_paceTimer, &QTimer::timeout, this, &PtyServer::onPace);
    m_replugTimer.setSingleShot(true);
    connect(&m_replugTimer, &QTimer::timeout, this, &PtyServer::onReplugged);
}

PtyServer::~PtyServer() { stop(); }

std::optional<PtyServer::Terminal> PtyServer::openTerminal()
{
    Terminal t;
    char name[128] = {};
    if (::openpty(&t.masterFd, &t.slaveFd, name, nullptr, nullptr) != 0) {
        m_error = systemError("openpty");
        return std::nullopt;
    }
    // A fresh pseudo-terminal edits lines and echoes (a 0x03 byte would turn
    // into ^C): make it a raw 8-bit line at once, at the curtain's rate.
    termios tio{};
    ::tcgetattr(t.slaveFd, &tio);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::cfsetspeed(&tio, speedCode(m_curtain->line().baudRate));
    ::tcsetattr(t.slaveFd, TCSANOW, &tio);
    ::fcntl(t.masterFd, F_SETFL, ::fcntl(t.masterFd, F_GETFL) | O_NONBLOCK);
    t.slavePath = QString::fromLocal8Bit(name);
    return t;
}

// The slave stays open here while the terminal is served: with no slave
// open the master reports a hang-up and the read notifier would spin.
void PtyServer::attach(const Terminal &terminal)
{
    m_masterFd = terminal.masterFd;
    m_slaveFd = terminal.slaveFd;
    m_slavePath = terminal.slavePath;
    m_notifier = new QSocketNotifier(m_masterFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyServer::onReadable);
}

// Closing the master hangs the other side's open port up. Whatever was on
// its way is lost; a serial-settings move under way is completed.
void PtyServer::detach()
{
    m_silenceTimer.stop();
    m_paceTimer.stop();
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_masterFd);
    ::close(m_slaveFd);
    m_masterFd = m_slaveFd = -1;
    m_rxBuffer.clear();
    m_line.clear();
    m_curtain->completeLineMove();
    m_moveLineAtUs.reset();
}

bool PtyServer::start()
{
    if (isRunning())
        return true;
    const std::optional<Terminal> terminal = openTerminal();
    if (!terminal)
        return false;
    attach(*terminal);
    m_clock.start();
    m_advancedMs = 0;
    m_clockTimer.start();
    return true;
}

void PtyServer::stop()
{
    m_replugTimer.stop();
    if (m_coming) {
        ::close(m_coming->masterFd);
        ::close(m_coming->slaveFd);
        m_coming.reset();
    }
    m_clockTimer.stop();
    if (!isRunning())
        return;
    removeLink();
    detach();
}

bool PtyServer::replug(int absentMs, const QString &linkPath)
{
    if (!isRunning()) {
        m_error = QStringLiteral("the simulator is not running");
        return false;
    }
    // The new terminal is taken before the old one goes, so that it gets
    // another number, as an adapter does that comes back while its old
    // device is still held open.
    m_coming = openTerminal();
    const QString oldPath = m_slavePath;
    removeLink();
    detach();
    emit unplugged(oldPath);
    if (!m_coming) {
        stop();
        return false;
    }
    m_comingLinkPath = linkPath;
    m_replugTimer.start(std::max(0, absentMs));
    return true;
}

void PtyServer::onReplugged()
{
    attach(*m_coming);
    m_coming.reset();
    if (!m_comingLinkPath.isEmpty())
        createLink(m_comingLinkPath);
    emit replugged(m_slavePath);
}

bool PtyServer::createLink(const QString &path)
{
    if (!isRunning()) {
        m_error = QStringLiteral("the simulator is not running");
        return false;
    }
    const QByteArray local = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(local.constData(), &st) == 0) {
        const QString target = QFile::symLinkTarget(path);
        const bool ours = S_ISLNK(st.st_mode) && target.startsWith(QLatin1String("/dev/pts/"));
        if (!ours) {
            m_error = QStringLiteral("%1 exists and is not a simulator's link; left alone").arg(path);
            return false;
        }
        ::unlink(local.constData());
    }
    if (::symlink(QFile::encodeName(m_slavePath).constData(), local.constData()) != 0) {
        m_error = systemError("symlink");
        return false;
    }
    m_linkPath = path;
    return true;
}

void PtyServer::removeLink()
{
    if (m_linkPath.isEmpty())
        return;
    if (QFile::symLinkTarget(m_linkPath) == m_slavePath)
        ::unlink(QFile::encodeName(m_linkPath).constData());
    m_linkPath.clear();
}

int PtyServer::lineBaudRate() const
{
    termios tio{};
    if (m_slaveFd < 0 || ::tcgetattr(m_slaveFd, &tio) != 0)
        return 0;
    return speedRate(::cfgetispeed(&tio));
}

void PtyServer::onClock()
{
    const qint64 elapsed = m_clock.elapsed();
    m_curtain->advance(static_cast<int>(elapsed - m_advancedMs));
    m_advancedMs = elapsed;
}

void PtyServer::onReadable()
{
    QByteArray incoming;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_masterFd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        incoming.append(buffer, static_cast<int>(n));
    }
    if (incoming.isEmpty())
        return;
    // The bytes come in at once, and the curtain takes them so; an echo
    // takes the line's time at the rate the other side has set, and then the
    // curtain answers once the echo is through.
    const int rate = lineBaudRate();
    const LineSettings line = m_curtain->line();
    const LineFraming sentWith{rate > 0 ? rate : line.baudRate, line.parity};
    const LineModel::Sent sent = m_line.fromMaster(m_curtain->faults(), incoming, nowUs(), sentWith);
    schedulePace(); // an echo
    if (rate != line.baudRate) {
        // Sent at another rate: the curtain's receiver sees only noise.
        m_rxBuffer.clear();
        emit bytesIgnored(incoming, rate);
        return;
    }
    m_rxBuffer.append(sent.heard);
    m_rxEndUs = m_curtain->faults().echo ? sent.endUs : nowUs();
    takeFrames();
}

// Whole requests are taken as soon as their header tells their length; what
// cannot be told is ended by a quiet line (3.5 characters, at least 5 ms).
void PtyServer::takeFrames()
{
    const qint64 character = characterTimeUs(m_curtain->line().baudRate, m_curtain->line().parity != 0);
    for (;;) {
        const int length = ModbusSlave::requestLength(m_rxBuffer);
        if (length <= 0 || m_rxBuffer.size() < length)
            break;
        const QByteArray frame = m_rxBuffer.left(length);
        m_rxBuffer.remove(0, length);
        // The frame is through the line as many characters before the
        // buffer's last byte as there are left behind it.
        handleFrame(frame, m_rxEndUs - m_rxBuffer.size() * character);
    }
    if (m_rxBuffer.isEmpty()) {
        m_silenceTimer.stop();
        return;
    }
    const qint64 quietUs = 35 * characterTimeUs(m_curtain->line().baudRate, false) / 10;
    m_silenceTimer.start(std::max<int>(5, static_cast<int>((quietUs + 999) / 1000)));
}

void PtyServer::onSilence()
{
    const QByteArray frame = m_rxBuffer;
    m_rxBuffer.clear();
    handleFrame(frame, m_rxEndUs);
}

void PtyServer::handleFrame(const QByteArray &frame, qint64 endUs)
{
    emit requestReceived(frame);
    const LineSettings line = m_curtain->line();
    const std::optional<Transmission> reply = m_curtain->receive(frame);
    if (!reply)
        return;
    const qint64 quietUs = m_line.fromCurtain(m_curtain->faults(), *reply, std::max(endUs, nowUs()),
                                              LineFraming{line.baudRate, line.parity});
    if (reply->moveLineAfter)
        m_moveLineAtUs = quietUs;
    emit replyQueued(reply->bytes);
    schedulePace();
}

void PtyServer::schedulePace()
{
    armPaceTimer(m_paceTimer, m_line.nextHandoverUs(m_curtain->faults()), m_moveLineAtUs, nowUs());
}

void PtyServer::onPace()
{
    const qint64 now = nowUs();
    // At most two milliseconds' worth of bytes per write: when the event
    // loop was held up, the reply still goes out piece by piece rather than
    // in one lump no serial line could deliver. An adapter's latency timer
    // hands its batch over whole.
    const int limit = std::max(1, m_curtain->line().baudRate / 5000);
    const LineFraming port{lineBaudRate(), LineFraming::kAnyParity};
    const QByteArray due = m_line.take(m_curtain->faults(), now, port, limit);
    if (!due.isEmpty()) {
        // A pty holds a few kilobytes; with nobody reading, a full one drops
        // the reply as a line nobody listens to would.
        [[maybe_unused]] const ssize_t written = ::write(m_masterFd, due.constData(), static_cast<size_t>(due.size()));
    }
    if (m_moveLineAtUs && *m_moveLineAtUs <= now) {
        m_curtain->completeLineMove();
        m_moveLineAtUs.reset();
    }
    schedulePace();
}

} // namespace sim
