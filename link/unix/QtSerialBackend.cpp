#include "link/unix/QtSerialBackend.h"

#include "link/LineTiming.h"
#include "link/SystemSerialBackend.h"

#include <QFileInfo>
#include <QMetaObject>

#include <cerrno>
#include <unistd.h>

namespace serial {

namespace {

QSerialPort::Parity toQtParity(char parity)
{
    switch (parity) {
    case 'o': return QSerialPort::OddParity;
    case 'e': return QSerialPort::EvenParity;
    case 'm': return QSerialPort::MarkParity;
    case 's': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

SerialBackend::OpenResult toOpenResult(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError: return SerialBackend::OpenResult::NotFound;
    case QSerialPort::PermissionError: return SerialBackend::OpenResult::AccessDenied;
    default: return SerialBackend::OpenResult::OtherError;
    }
}

} // namespace

QtSerialBackend::QtSerialBackend()
{
    connect(&m_port, &QSerialPort::readyRead, this, &QtSerialBackend::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialBackend::onErrorOccurred);
}

QtSerialBackend::~QtSerialBackend() = default;

bool QtSerialBackend::isPseudoTerminal(const QString &portName)
{
    const QString path = portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
    return QFileInfo(path).canonicalFilePath().startsWith(QStringLiteral("/dev/pts/"));
}

SerialBackend::OpenResult QtSerialBackend::open(const QString &portName, int baudRate, char parity)
{
    close();
    m_errorText.clear();
    m_opening = true;
    m_port.setPortName(portName);
    m_port.clearError();
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_opening = false;
        m_errorText = m_port.errorString();
        return toOpenResult(m_port.error());
    }
    configureLine(baudRate, parity);
    m_readNotifier = nullptr;
    for (QSocketNotifier *notifier : m_port.findChildren<QSocketNotifier *>())
        if (notifier->type() == QSocketNotifier::Read)
            m_readNotifier = notifier;
    m_hold.attach(int(m_port.handle()), baudRate, modbus::characterBits(parity));
    m_opening = false;
    return OpenResult::Ok;
}

template <typename Setter>
bool QtSerialBackend::applySetting(Setter setter)
{
    m_port.clearError();
    return setter() && m_port.error() == QSerialPort::NoError;
}

// 8 data bits, one stop bit, the given rate and parity, RTS on. Flow control
// is left as the port has it. A pseudo-terminal refuses parity and RTS; a
// real device that refuses anything gets the kit's warning.
void QtSerialBackend::configureLine(int baudRate, char parity)
{
    const bool pty = isPseudoTerminal(m_port.portName());
    QStringList failures;
    if (!applySetting([&] { return m_port.setBaudRate(baudRate); }))
        failures << m_port.errorString();
    if (!applySetting([&] { return m_port.setDataBits(QSerialPort::Data8); }))
        failures << m_port.errorString();
    if (!applySetting([&] { return m_port.setStopBits(QSerialPort::OneStop); }))
        failures << m_port.errorString();
    if (!applySetting([&] { return m_port.setParity(toQtParity(parity)); }) && !pty)
        failures << m_port.errorString();
    if (!applySetting([&] { return m_port.setRequestToSend(true); }) && !pty)
        failures << m_port.errorString();
    m_port.clearError();
    m_errorText = failures.join(QLatin1Char('\n'));
}

// A request handed over just before the operation ended is on its way out:
// it leaves before the port closes (the log has said it was sent).
void QtSerialBackend::close()
{
    if (!m_port.isOpen())
        return;
    if (m_port.bytesToWrite() > 0)
        m_port.waitForBytesWritten(kDrainMs);
    m_hold.detach();
    m_port.close();
}

bool QtSerialBackend::isOpen() const { return m_port.isOpen(); }

// Only the receive side is emptied, Qt's read buffer included: bytes still
// on their way out belong to a request and must leave whole. Nothing here
// waits, since this runs on the user-interface thread.
void QtSerialBackend::purge()
{
    if (!m_port.isOpen())
        return;
    m_hold.purged();
    m_port.clear(QSerialPort::Input);
}

// A request fits the driver's queue: it is written at once, and only what
// the driver did not take goes through QSerialPort, which writes it from
// the event loop. A request is on the line when write() returns, before it
// is logged as sent.
bool QtSerialBackend::write(const QByteArray &block)
{
    if (!m_port.isOpen())
        return false;
    m_port.clearError();
    const qint64 written = m_port.bytesToWrite() == 0 ? writeAtOnce(block) : 0;
    if (written < 0)
        return false;
    if (written < block.size()) {
        const QByteArray rest = block.mid(int(written));
        if (m_port.write(rest) != rest.size()) {
            m_errorText = m_port.errorString();
            return false;
        }
        m_port.flush();
    }
    m_hold.requestWritten(block);
    return true;
}

qint64 QtSerialBackend::writeAtOnce(const QByteArray &block)
{
    const int fd = int(m_port.handle());
    for (;;) {
        const ssize_t written = ::write(fd, block.constData(), size_t(block.size()));
        if (written >= 0)
            return written;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        m_errorText = qt_error_string(errno);
        return -1;
    }
}

void QtSerialBackend::onReadyRead()
{
    const QByteArray chunk = m_port.readAll();
    // Told before the chunk goes on: its handler may write the next request.
    m_hold.bytesRead(chunk);
    if (!chunk.isEmpty() && onChunk)
        onChunk(chunk);
}

// QSerialPort watches the port with a read notifier of its own (found
// among its children when the port opens) and turns it on again whenever it
// reads. Without one found, the port stays watched and nothing is held.
void QtSerialBackend::watchForBytes(bool on)
{
    if (m_readNotifier && m_port.isOpen())
        m_readNotifier->setEnabled(on);
}

// A fatal error is reported once, from the event loop rather than from
// inside QSerialPort's own signal, because the kit closes the port on it.
void QtSerialBackend::onErrorOccurred(QSerialPort::SerialPortError error)
{
    if (m_opening || !m_port.isOpen())
        return;
    Fatal fatal;
    switch (error) {
    case QSerialPort::ResourceError: fatal = Fatal::ResourceLost; break;
    case QSerialPort::PermissionError: fatal = Fatal::AccessDenied; break;
    case QSerialPort::ReadError: fatal = Fatal::ReadFailed; break;
    case QSerialPort::WriteError: fatal = Fatal::WriteFailed; break;
    default: return;
    }
    m_errorText = m_port.errorString();
    QMetaObject::invokeMethod(
        this,
        [this, fatal] {
            if (m_port.isOpen() && onFatal)
                onFatal(fatal);
        },
        Qt::QueuedConnection);
}

std::unique_ptr<SerialBackend> makeSystemSerialBackend() { return std::make_unique<QtSerialBackend>(); }

} // namespace serial
