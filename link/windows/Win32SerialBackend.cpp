#include "link/windows/Win32SerialBackend.h"

#include "link/SystemSerialBackend.h"

#include <QMetaObject>
#include <QStringList>

namespace serial {

namespace {

constexpr DWORD kPurgeAll = PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR;

HANDLE newEvent() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

// Waits for an overlapped operation that has been cancelled to end: the
// system writes into its buffer and its record until then.
void finish(HANDLE handle, OVERLAPPED &operation)
{
    DWORD done = 0;
    GetOverlappedResult(handle, &operation, &done, TRUE);
    ResetEvent(operation.hEvent);
}

} // namespace

Win32SerialBackend::Win32SerialBackend()
{
    m_readOp.hEvent = newEvent();
    m_writeOp.hEvent = newEvent();
    m_readDone.setHandle(m_readOp.hEvent);
    m_writeDone.setHandle(m_writeOp.hEvent);
    connect(&m_readDone, &QWinEventNotifier::activated, this, [this] { onReadDone(); });
    connect(&m_writeDone, &QWinEventNotifier::activated, this, [this] { onWriteDone(); });
}

Win32SerialBackend::~Win32SerialBackend()
{
    close();
    m_readDone.setHandle(nullptr);
    m_writeDone.setHandle(nullptr);
    CloseHandle(m_readOp.hEvent);
    CloseHandle(m_writeOp.hEvent);
}

QString Win32SerialBackend::devicePath(const QString &portName)
{
    static const QString device = QStringLiteral("\\\\.\\");
    if (portName.startsWith(device) || portName.startsWith(QStringLiteral("\\\\?\\")))
        return portName;
    return device + portName;
}

void Win32SerialBackend::setLine(DCB &dcb, int baudRate, char parity)
{
    dcb.BaudRate = DWORD(baudRate);
    dcb.ByteSize = 8;
    dcb.StopBits = ONESTOPBIT;
    switch (parity) {
    case 'o': dcb.Parity = ODDPARITY; break;
    case 'e': dcb.Parity = EVENPARITY; break;
    case 'm': dcb.Parity = MARKPARITY; break;
    case 's': dcb.Parity = SPACEPARITY; break;
    default: dcb.Parity = NOPARITY; break;
    }
    dcb.fParity = dcb.Parity != NOPARITY;
    dcb.fBinary = TRUE; // the only mode Windows has
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
}

COMMTIMEOUTS Win32SerialBackend::lineTimeouts() { return COMMTIMEOUTS{0, 0, 0, 0, 0}; }

SerialBackend::OpenResult Win32SerialBackend::openResult(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return OpenResult::NotFound;
    case ERROR_ACCESS_DENIED: return OpenResult::AccessDenied; // held by another program
    default: return OpenResult::OtherError;
    }
}

SerialBackend::Fatal Win32SerialBackend::fatalFor(DWORD error, Fatal otherwise)
{
    switch (error) {
    case ERROR_ACCESS_DENIED: return Fatal::AccessDenied;
    case ERROR_BAD_COMMAND: // the device is gone (a pulled USB adapter)
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_OPERATION_ABORTED: return Fatal::ResourceLost;
    default: return otherwise;
    }
}

QString Win32SerialBackend::systemErrorText(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).simplified() : QString();
    if (text)
        LocalFree(text);
    if (message.isEmpty())
        message = QStringLiteral("Windows error %1").arg(error);
    return message;
}

SerialBackend::OpenResult Win32SerialBackend::open(const QString &portName, int baudRate, char parity)
{
    close();
    ++m_session;
    m_errorText.clear();
    m_failed = false;
    const QString path = devicePath(portName);
    m_handle = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           0, // exclusive
                           nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        m_errorText = systemErrorText(error);
        return openResult(error);
    }
    configureLine(baudRate, parity);
    PurgeComm(m_handle, kPurgeAll);
    m_readDone.setEnabled(true);
    m_writeDone.setEnabled(true);
    startRead();
    return OpenResult::Ok;
}

// A setting the device refuses leaves the port open with the system's text
// for the refusal: the kit warns and the operation goes on.
void Win32SerialBackend::configureLine(int baudRate, char parity)
{
    QStringList failures;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(m_handle, &dcb)) {
        failures << systemErrorText(GetLastError());
    } else {
        setLine(dcb, baudRate, parity);
        if (!SetCommState(m_handle, &dcb))
            failures << systemErrorText(GetLastError());
    }
    COMMTIMEOUTS timeouts = lineTimeouts();
    if (!SetCommTimeouts(m_handle, &timeouts))
        failures << systemErrorText(GetLastError());
    failures.removeDuplicates();
    m_errorText = failures.join(QLatin1Char('\n'));
}

// Everything started is cancelled and waited for before the handle goes,
// and the notifiers are off: nothing of this open reaches onChunk or
// onFatal afterwards, not even a notice already posted.
void Win32SerialBackend::close()
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return;
    m_readDone.setEnabled(false);
    m_writeDone.setEnabled(false);
    // A request handed over just before the operation ended is on its way
    // out (the log has said it was sent): it leaves before the port closes.
    constexpr DWORD kDrainMs = 500;
    if (m_writing && WaitForSingleObject(m_writeOp.hEvent, kDrainMs) == WAIT_OBJECT_0) {
        DWORD done = 0;
        GetOverlappedResult(m_handle, &m_writeOp, &done, FALSE);
        m_writing = false;
    }
    if (m_reading || m_writing)
        CancelIoEx(m_handle, nullptr);
    if (m_reading)
        finish(m_handle, m_readOp);
    if (m_writing)
        finish(m_handle, m_writeOp);
    m_reading = m_writing = false;
    m_writeQueue.clear();
    PurgeComm(m_handle, kPurgeAll);
    CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}

bool Win32SerialBackend::isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

// Only the receive side is emptied: bytes on their way out are a request
// and must leave whole. A read that has already completed holds a byte from
// before the purge: it is dropped and the next read issued.
void Win32SerialBackend::purge()
{
    if (!isOpen())
        return;
    PurgeComm(m_handle, PURGE_RXCLEAR);
    DWORD done = 0;
    if (m_reading && GetOverlappedResult(m_handle, &m_readOp, &done, FALSE)) {
        m_reading = false;
        startRead();
    }
}

void Win32SerialBackend::startRead()
{
    if (!isOpen() || m_failed)
        return;
    ResetEvent(m_readOp.hEvent);
    m_reading = true;
    if (!ReadFile(m_handle, &m_firstByte, 1, nullptr, &m_readOp) && GetLastError() != ERROR_IO_PENDING) {
        const DWORD error = GetLastError();
        m_reading = false;
        fail(error, Fatal::ReadFailed);
    }
    // Done at once or later, the read's event says so.
}

void Win32SerialBackend::onReadDone()
{
    if (!m_reading)
        return; // a notice for a read that purge() or close() has dealt with
    DWORD done = 0;
    if (!GetOverlappedResult(m_handle, &m_readOp, &done, FALSE)) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE)
            return;
        m_reading = false;
        ResetEvent(m_readOp.hEvent);
        // A port that aborts its I/O on a line error (fAbortOnError) goes on
        // once the error is taken: the bytes of a garbled frame are lost.
        DWORD lineErrors = 0;
        if (error == ERROR_OPERATION_ABORTED && ClearCommError(m_handle, &lineErrors, nullptr) && lineErrors) {
            startRead();
            return;
        }
        fail(error, Fatal::ReadFailed);
        return;
    }
    m_reading = false;
    ResetEvent(m_readOp.hEvent);

    QByteArray chunk;
    if (done == 1)
        chunk.append(m_firstByte);
    const bool whole = done == 0 || readWaiting(chunk);
    const DWORD readError = whole ? 0 : GetLastError();

    // The owner may close, reopen or write from inside onChunk.
    const unsigned session = m_session;
    if (!chunk.isEmpty() && onChunk)
        onChunk(chunk);
    if (session != m_session || !isOpen())
        return;
    if (!whole)
        fail(readError, Fatal::ReadFailed);
    else
        startRead();
}

// The bytes that arrived after the first one, as many as the driver says
// are waiting. They are there, so the read is done at once.
bool Win32SerialBackend::readWaiting(QByteArray &chunk)
{
    COMSTAT status{};
    DWORD lineErrors = 0;
    if (!ClearCommError(m_handle, &lineErrors, &status) || status.cbInQue == 0)
        return true;
    const int had = int(chunk.size());
    chunk.resize(had + int(status.cbInQue));
    DWORD done = 0;
    const bool started = ReadFile(m_handle, chunk.data() + had, status.cbInQue, nullptr, &m_readOp) ||
                         GetLastError() == ERROR_IO_PENDING;
    const bool read = started && GetOverlappedResult(m_handle, &m_readOp, &done, TRUE);
    const DWORD error = GetLastError();
    ResetEvent(m_readOp.hEvent);
    chunk.resize(had + int(done));
    SetLastError(error);
    return read;
}

bool Win32SerialBackend::write(const QByteArray &block)
{
    if (!isOpen())
        return false;
    m_writeQueue.append(block);
    if (m_writing)
        return true;
    if (startWrite())
        return true;
    m_errorText = systemErrorText(GetLastError());
    m_writeQueue.clear();
    return false;
}

bool Win32SerialBackend::startWrite()
{
    const QByteArray &block = m_writeQueue.constFirst();
    ResetEvent(m_writeOp.hEvent);
    if (!WriteFile(m_handle, block.constData(), DWORD(block.size()), nullptr, &m_writeOp) &&
        GetLastError() != ERROR_IO_PENDING)
        return false;
    m_writing = true;
    return true;
}

void Win32SerialBackend::onWriteDone()
{
    if (!m_writing)
        return;
    DWORD done = 0;
    const bool written = GetOverlappedResult(m_handle, &m_writeOp, &done, FALSE);
    DWORD error = written ? 0 : GetLastError();
    if (error == ERROR_IO_INCOMPLETE)
        return;
    m_writing = false;
    ResetEvent(m_writeOp.hEvent);
    if (written && done != DWORD(m_writeQueue.constFirst().size()))
        error = ERROR_WRITE_FAULT; // the block did not go whole
    m_writeQueue.removeFirst();
    if (!error && !m_writeQueue.isEmpty() && !startWrite())
        error = GetLastError();
    if (error) {
        m_writeQueue.clear();
        fail(error, Fatal::WriteFailed);
    }
}

// The line is broken: reported once for this open, from the event loop
// rather than from inside the notice, because the kit closes the port on it.
void Win32SerialBackend::fail(DWORD error, Fatal otherwise)
{
    if (m_failed)
        return;
    m_failed = true;
    m_errorText = systemErrorText(error);
    const Fatal fatal = fatalFor(error, otherwise);
    const unsigned session = m_session;
    QMetaObject::invokeMethod(
        this,
        [this, fatal, session] {
            if (session == m_session && isOpen() && onFatal)
                onFatal(fatal);
        },
        Qt::QueuedConnection);
}

std::unique_ptr<SerialBackend> makeSystemSerialBackend() { return std::make_unique<Win32SerialBackend>(); }

} // namespace serial
