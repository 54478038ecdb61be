#pragma once

#include "link/SerialBackend.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QWinEventNotifier>

#include <qt_windows.h>

namespace serial {

// The real line on Windows: the COM port opened with the Win32 serial
// functions, exclusively and for overlapped I/O, so that nothing here waits
// on the line and no thread of our own is needed.
//
// While the port is open one read is always outstanding: a read of one
// byte, which the time-outs let wait as long as it takes. Its event is
// watched by a QWinEventNotifier; when it completes, the bytes that arrived
// with it are read at once as well (as many as the driver says are waiting),
// the chunk is delivered on the GUI thread, and the next read is issued. So
// a chunk is whatever had arrived when the line was looked at, in order.
// (A single large read that returns at the first byte would need the
// MAXDWORD/MAXDWORD read time-outs, which Wine does not honour.)
//
// Writes go out one whole block after the other, each an overlapped write
// whose completion is watched the same way.
//
// After a successful open(), errorText() is empty unless a line setting was
// refused; the kit then warns with the system's own text and goes on.
class Win32SerialBackend : public QObject, public SerialBackend {
public:
    Win32SerialBackend();
    ~Win32SerialBackend() override;

    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override { return m_errorText; }

    // The device a port name stands for: "COM3" opens \\.\COM3, the only
    // form that reaches COM10 and above; a name that already is a device
    // path ("\\.\COM3") is taken as it is.
    static QString devicePath(const QString &portName);
    // 8 data bits, one stop bit, the baud rate, the parity letter ('n', 'o',
    // 'e', 'm', 's') and RTS on; every other setting stays as it is.
    static void setLine(DCB &dcb, int baudRate, char parity);
    // No time limits: a read waits for as many bytes as it asks for, which
    // is one byte, or as many as are known to be waiting; a write waits
    // until the block is out.
    static COMMTIMEOUTS lineTimeouts();
    // How a failed CreateFile is reported.
    static OpenResult openResult(DWORD error);
    // How a read or write that failed after opening breaks the line.
    static Fatal fatalFor(DWORD error, Fatal otherwise);
    // The system's own text for an error code, on one line.
    static QString systemErrorText(DWORD error);

private:
    void configureLine(int baudRate, char parity);
    void startRead();
    void onReadDone();
    bool readWaiting(QByteArray &chunk);
    bool startWrite();
    void onWriteDone();
    void fail(DWORD error, Fatal otherwise);

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    OVERLAPPED m_readOp{};
    OVERLAPPED m_writeOp{};
    QWinEventNotifier m_readDone;
    QWinEventNotifier m_writeDone;
    char m_firstByte = 0;
    bool m_reading = false;
    QList<QByteArray> m_writeQueue; // the first block is on its way out
    bool m_writing = false;
    bool m_failed = false;
    // Counts the opens, so that what was started for one open is not taken
    // for a later one.
    unsigned m_session = 0;
    QString m_errorText;
};

} // namespace serial
