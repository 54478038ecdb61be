/*
 * Runs one serial line over a backend: InitPort opens it, StartMonitoring lets chunks through to
 * the owner, WriteToPort sends and ClosePort ends it. Two flags gate this path: m_monitoring
 * allows delivery, and m_broken latches the first fatal error until ClosePort, which InitPort
 * calls first, clears it. Failures reported by the backend or by a write meet in onFatal, and the
 * text functions further down word them for onError.
 */
#include "link/CSerialPort.h"

#include "link/PortName.h"

#include <cctype>

namespace {

// The error codes the kit's boxes have always carried with these texts.
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kBadCommand = 22;

} // namespace

CSerialPort::CSerialPort(std::unique_ptr<serial::SerialBackend> backend)
    : m_backend(std::move(backend))
{
    // Both callbacks capture this, so they must not outlive the object; the destructor takes them
    // back.
    m_backend->onChunk = [this](const QByteArray &chunk) { onChunk(chunk); };
    m_backend->onFatal = [this](serial::SerialBackend::Fatal fatal) { onFatal(fatal); };
}

CSerialPort::~CSerialPort()
{
    ClosePort();
    // The backend is a member and is destroyed only after this body, so without the callbacks it
    // cannot call into an object that is already going away.
    m_backend->onChunk = nullptr;
    m_backend->onFatal = nullptr;
}

char CSerialPort::normalParity(char parity)
{
    // std::tolower needs a value that fits an unsigned char, and a plain char may be negative,
    // hence the cast.
    switch (std::tolower(static_cast<unsigned char>(parity))) {
    case 'e': return 'e';
    case 'o': return 'o';
    case 'm': return 'm';
    case 's': return 's';
    default: return 'n';
    }
}

int CSerialPort::InitPort(RxHandler owner, const QString &portName, unsigned baud, char parity)
{
    // Closing also clears m_broken and m_monitoring, so the new line starts unbroken and delivers
    // nothing until StartMonitoring.
    ClosePort();
    m_owner = std::move(owner);
    m_portName = portName;
    m_baudRate = int(baud);
    m_parity = normalParity(parity);
    m_lastError.clear();

    const serial::SerialBackend::OpenResult result = m_backend->open(portName, int(baud), normalParity(parity));
    m_openResult = result;
    // The previous fatal error is dropped here and not in ClosePort, so fatalError() still answers
    // after the port was closed.
    m_fatal.reset();
    if (result != serial::SerialBackend::OpenResult::Ok)
        m_lastError = m_backend->errorText();
    switch (result) {
    case serial::SerialBackend::OpenResult::Ok: break;
    case serial::SerialBackend::OpenResult::NotFound:
    case serial::SerialBackend::OpenResult::AccessDenied:
        errorBox(QStringLiteral("COM InitPort Error"), openFailureText(portName, result, m_lastError));
        return 0;
    // No box is shown for this result; the reason is left in lastError().
    case serial::SerialBackend::OpenResult::OtherError: return 0;
    }

    // A line setting the device refused leaves the port open: the operation
    // goes on and, if the line is wrong, ends by the reply time-out.
    const QString settingError = m_backend->errorText();
    // After a successful open, a non-empty errorText() is taken as a refused setting. It goes to
    // the box but not into m_lastError, and the call still returns 1.
    if (!settingError.isEmpty())
        errorBox(QStringLiteral("Application Error"),
                 QStringLiteral("WARNING:  SetCommState() Failed with the following error: \n%1\nPort: %2\n")
                     .arg(settingError, portName));
    m_backend->purge();
    return 1;
}

int CSerialPort::StartMonitoring()
{
    if (!m_backend->isOpen() || m_broken)
        return 0;
    m_backend->purge();
    m_monitoring = true;
    return 1;
}

bool CSerialPort::WriteToPort(const std::uint8_t *bytes, int length)
{
    // Tested before isOpen(), because onFatal has already closed the backend and "port not open"
    // would replace the real cause.
    if (m_broken) {
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("%1: the line failed and is closed").arg(m_portName);
        return false;
    }
    if (!m_backend->isOpen()) {
        m_lastError = QStringLiteral("port not open");
        return false;
    }
    if (length <= 0)
        return false;
    m_backend->purge();
    if (m_backend->write(QByteArray(reinterpret_cast<const char *>(bytes), length)))
        return true;
    // The reason is fetched before onFatal closes the backend, and is put back into m_lastError
    // afterwards, with a text naming the port when the backend gave none.
    const QString reason = m_backend->errorText();
    // If the backend already reported a fatal error during write(), this call returns at once and
    // no second box appears.
    onFatal(serial::SerialBackend::Fatal::WriteFailed);
    m_lastError = reason.isEmpty() ? QStringLiteral("%1: write failed").arg(m_portName) : reason;
    return false;
}

void CSerialPort::ClosePort()
{
    // Delivery stops before the backend closes, so a chunk arriving during the close is dropped.
    // m_lastError and m_fatal are kept for the layer above.
    m_monitoring = false;
    m_broken = false;
    if (m_backend->isOpen())
        m_backend->close();
}

bool CSerialPort::isOpen() const { return m_backend->isOpen() && !m_broken; }

// The owner gets the bytes with a zero byte behind them (QByteArray keeps
// one), but must go by the byte count: Modbus data holds zero bytes.
void CSerialPort::onChunk(const QByteArray &chunk)
{
    // Empty chunks are dropped too, so the owner is called with at least one byte.
    if (!m_monitoring || m_broken || chunk.isEmpty() || !m_owner)
        return;
    const RxChunkInfo info{0, std::uint32_t(chunk.size())};
    m_owner(reinterpret_cast<const std::uint8_t *>(chunk.constData()), info);
}

// The device went away or the handle became unusable. The port is released
// at once (an unplugged adapter otherwise stays "open" and holds the device
// node) and marked broken; the running operation ends by the reply time-out.
void CSerialPort::onFatal(serial::SerialBackend::Fatal fatal)
{
    // Only the first failure is reported. The flag is set before close(), so a further error
    // raised while closing ends here.
    if (m_broken)
        return;
    m_broken = true;
    m_fatal = fatal;
    m_monitoring = false;
    // Read before close(), so that closing cannot change the text first.
    m_lastError = m_backend->errorText();
    m_backend->close();

    // Reported last, when the port is released and the state is set, so a handler that asks
    // isOpen() or fatalError() sees the line as broken.
    errorBox(fatalCaption(fatal), fatalText(m_portName, fatal, m_lastError));
}

namespace {

bool systemWords(const QString &portName, CSerialPort::Wording wording)
{
    return wording == CSerialPort::Wording::System || serial::PortName(portName).isNetwork();
}

// The port's name, then the system's text (a network server's or gateway's
// text, which begins with its host and port, without them).
QString causeText(const QString &portName, const QString &systemText, const QString &fallback)
{
    QString cause = systemText.isEmpty() ? fallback : systemText;
    const serial::PortName name(portName);
    const bool network = name.hasAddress();
    const QString &host = name.host();
    const quint16 port = name.tcpPort();
    // A host with a colon in it is an IPv6 address and is bracketed: ::1 with port 502 gives
    // "[::1]:502: ". The unbracketed form is tried as well.
    const QString peer =
        (host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host) + QStringLiteral(":%1: ").arg(port);
    const QString plainPeer = QStringLiteral("%1:%2: ").arg(host).arg(port);
    // At most one prefix is cut, so the port is not named twice: "/dev/ttyUSB0: Permission denied"
    // loses its first 14 characters and gets the name back in the return.
    if (cause.startsWith(portName + QStringLiteral(": ")))
        cause = cause.mid(portName.size() + 2);
    else if (network && cause.startsWith(peer))
        cause = cause.mid(peer.size());
    else if (network && cause.startsWith(plainPeer))
        cause = cause.mid(plainPeer.size());
    return QStringLiteral("%1: %2").arg(portName, cause);
}

} // namespace

QString CSerialPort::openFailureText(const QString &portName, serial::SerialBackend::OpenResult result,
                                     const QString &systemText, Wording wording)
{
    // Any result other than AccessDenied is worded as not found; InitPort calls this only for
    // NotFound and AccessDenied.
    const bool denied = result == serial::SerialBackend::OpenResult::AccessDenied;
    if (systemWords(portName, wording))
        return causeText(portName, systemText, denied ? QStringLiteral("access denied") : QStringLiteral("not found"));
    // COM3 refused gives "COM3 ERROR_ACCESS_DENIED,Error Code:5".
    return denied ? QStringLiteral("%1 ERROR_ACCESS_DENIED,Error Code:%2").arg(portName).arg(kAccessDenied)
                  : QStringLiteral("%1 ERROR_FILE_NOT_FOUND,Error Code:%2").arg(portName).arg(kFileNotFound);
}

QString CSerialPort::fatalCaption(serial::SerialBackend::Fatal fatal)
{
    using Fatal = serial::SerialBackend::Fatal;
    switch (fatal) {
    case Fatal::ReadFailed: return QStringLiteral("COM ReadFile Error");
    case Fatal::WriteFailed: return QStringLiteral("COM WriteFile Error");
    case Fatal::ResourceLost:
    case Fatal::AccessDenied: break;
    }
    // Reached by ResourceLost and AccessDenied, which share this caption.
    return QStringLiteral("COM WaitCommEvent Error");
}

QString CSerialPort::fatalText(const QString &portName, serial::SerialBackend::Fatal fatal, const QString &systemText,
                               Wording wording)
{
    using Fatal = serial::SerialBackend::Fatal;
    if (systemWords(portName, wording))
        return causeText(portName, systemText, QStringLiteral("the line failed"));
    // ResourceLost, ReadFailed and WriteFailed all carry code 22 and differ in the call they name;
    // AccessDenied carries 5.
    switch (fatal) {
    case Fatal::ResourceLost:
        return QStringLiteral("%1 ERROR_BAD_COMMAND，WaitCommEvent() Error Code:%2").arg(portName).arg(kBadCommand);
    case Fatal::AccessDenied:
        return QStringLiteral("%1 ERROR_ACCESS_DENIED，WaitCommEvent() Error Code:%2").arg(portName).arg(kAccessDenied);
    case Fatal::ReadFailed:
        return QStringLiteral("%1 ERROR_BAD_COMMAND，ReadFile() Error Code:%2").arg(portName).arg(kBadCommand);
    case Fatal::WriteFailed: break;
    }
    return QStringLiteral("%1 ERROR_BAD_COMMAND，WriteFile() Error Code:%2").arg(portName).arg(kBadCommand);
}

void CSerialPort::errorBox(const QString &caption, const QString &text)
{
    // The handler is optional: without one, a failure shows only in the return values and the
    // state getters.
    if (onError)
        onError(caption, text);
}
