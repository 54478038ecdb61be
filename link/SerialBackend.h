#pragma once

#include "link/PortName.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace serial {

// The byte pipe under CSerialPort. The real program uses the system's serial
// line (QSerialPort on Unix, the Win32 serial functions on Windows: see
// SystemSerialBackend.h); tests and the demo put the simulated curtain on
// the other end instead. A backend delivers every received chunk, in arrival
// order, on the GUI thread.
class SerialBackend {
public:
    enum class OpenResult { Ok, NotFound, AccessDenied, OtherError };

    // A fatal line error after opening: the device went away or the handle
    // became unusable. Nothing more is received until the port is reopened.
    enum class Fatal { ResourceLost, AccessDenied, ReadFailed, WriteFailed };

    virtual ~SerialBackend() = default;

    // Opens the named device for exclusive use with 8 data bits, one stop
    // bit, the given baud rate and parity ('n', 'o', 'e', 'm', 's'), with RTS
    // asserted. Anything already open is closed first.
    virtual OpenResult open(const QString &portName, int baudRate, char parity) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Discards whatever has been received and not yet delivered. Bytes on
    // their way out are left alone: they are a request that must go whole.
    virtual void purge() = 0;

    // Sends one whole block. Returns false when the write failed at once.
    virtual bool write(const QByteArray &block) = 0;

    // Human-readable text of the last error, for the kit's error boxes.
    virtual QString errorText() const { return {}; }

    // True for a line that must never carry a write (a replay of a
    // recording): the engine refuses every writing operation on it.
    virtual bool refusesWrites() const { return false; }

    // The kind of port the line was opened on: a gateway takes MBAP frames
    // and keeps its serial line's silence itself.
    virtual PortName::Kind portKind() const { return PortName::Kind::Serial; }

    // False for a line with no wire under it (a replay of a recording): no
    // character takes time on it and there is no silence to keep.
    virtual bool carriesLineTime() const { return true; }

    // The line's clock in microseconds, by which the silence between frames
    // is kept: the system's monotonic clock, or a simulated line's own time.
    virtual long long lineClockUs() const
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // Above 0, a backend may leave a reply's bytes with the system until the
    // reply can be whole and hand them over in fewer chunks, so the program
    // does not wake for every few bytes; no byte is held longer than this
    // after it came. 0 (the default): every chunk is handed over as it
    // comes, as whoever times the chunks (the line check) needs.
    virtual void setReplyHoldMs(int longestMs) { (void)longestMs; }

    std::function<void(const QByteArray &chunk)> onChunk;
    std::function<void(Fatal)> onFatal;
};

} // namespace serial
