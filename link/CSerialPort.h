#pragma once

#include "link/SerialBackend.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The record handed over with every received chunk.
struct RxChunkInfo {
    std::uint32_t port;      // unused on this platform: the port is named
    std::uint32_t byteCount; // number of bytes in this chunk
};

// The serial kit as the program uses it: open a port for one operation,
// send whole blocks in order (purging the driver's queues before each),
// deliver every received chunk in order on the GUI thread, close again.
// The bytes travel through a SerialBackend: the system's serial line in the
// program, the simulated curtain in tests and in the demo.
//
// The kit words line failures itself, with the captions and texts its
// error boxes have always carried (the port named by its device name), and
// hands them to `onError`: the layer above decides when the box is shown.
class CSerialPort {
public:
    static constexpr const char *kVersion = "CSerialPort 3.0.1.180214";

    using RxHandler = std::function<void(const std::uint8_t *bytes, const RxChunkInfo &info)>;

    using ErrorHandler = std::function<void(const QString &caption, const QString &text)>;

    explicit CSerialPort(std::unique_ptr<serial::SerialBackend> backend);
    ~CSerialPort();

    CSerialPort(const CSerialPort &) = delete;
    CSerialPort &operator=(const CSerialPort &) = delete;

    // Closes whatever is open, then opens the named port exclusively with
    // the baud rate, the parity letter (case-insensitive: 'e' even, 'o' odd,
    // 'm' mark, 's' space, anything else none), 8 data bits and one stop bit,
    // asserts RTS and purges both queues. Returns nonzero when the port was
    // opened; the kit's own error box comes first when the port is missing or
    // held by another program. The line always runs 8 data bits and one stop
    // bit, and the reply time-out is the engine's, so nothing else is asked.
    // `owner` receives every chunk from StartMonitoring on.
    int InitPort(RxHandler owner, const QString &portName, unsigned baud, char parity);
    // Starts handing received chunks to the owner; purges first, so that
    // nothing from before the operation reaches it. Nonzero when monitoring.
    int StartMonitoring();
    // Sends one whole block after purging the receive side (bytes that
    // arrived but were not yet delivered are lost: they cannot answer the
    // block). False when no port is open, the line is broken or the write
    // failed; lastError() then says why.
    bool WriteToPort(const std::uint8_t *bytes, int length);
    // Stops delivery and closes the port. Allowed when nothing is open.
    void ClosePort();

    bool isOpen() const;
    // A fatal line error happened since the port was opened: nothing more is
    // received until the next InitPort.
    bool isBroken() const { return m_broken; }
    const QString &portName() const { return m_portName; }
    // The line settings of the last InitPort (normalised parity letter).
    int baudRate() const { return m_baudRate; }
    char parity() const { return m_parity; }
    // Whether characters take time on the line (SerialBackend::carriesLineTime).
    bool carriesLineTime() const { return m_backend->carriesLineTime(); }
    // The kind of port the line was opened on (SerialBackend::portKind).
    serial::PortName::Kind portKind() const { return m_backend->portKind(); }
    // The line's clock (SerialBackend::lineClockUs).
    long long clockUs() const { return m_backend->lineClockUs(); }
    // The port's own text for the last failure.
    const QString &lastError() const { return m_lastError; }
    // How the last InitPort's open went, and the fatal error that broke
    // the line since, if any: the layer above words advice from them.
    serial::SerialBackend::OpenResult lastOpenResult() const { return m_openResult; }
    std::optional<serial::SerialBackend::Fatal> fatalError() const { return m_fatal; }

    // The kit's error reports (caption, text), as its boxes show them.
    ErrorHandler onError;
    serial::SerialBackend &backend() { return *m_backend; }

    // Normalises a parity letter as InitPort takes it: 'n', 'o', 'e', 'm', 's'.
    static char normalParity(char parity);

    // The words of the kit's boxes. On Windows they name the system's error
    // as its error boxes always have (ERROR_ACCESS_DENIED, Error Code:5); on
    // other systems, and for a network serial server anywhere, they give the
    // system's own text for the cause (`systemText`).
    enum class Wording { Windows, System };
#ifdef Q_OS_WIN
    static constexpr Wording kWording = Wording::Windows;
#else
    static constexpr Wording kWording = Wording::System;
#endif
    static QString openFailureText(const QString &portName, serial::SerialBackend::OpenResult result,
                                   const QString &systemText, Wording wording = kWording);
    static QString fatalText(const QString &portName, serial::SerialBackend::Fatal fatal, const QString &systemText,
                             Wording wording = kWording);
    // The caption of the kit's box for a fatal error.
    static QString fatalCaption(serial::SerialBackend::Fatal fatal);

private:
    void onChunk(const QByteArray &chunk);
    void onFatal(serial::SerialBackend::Fatal fatal);
    void errorBox(const QString &caption, const QString &text);

    std::unique_ptr<serial::SerialBackend> m_backend;
    RxHandler m_owner;
    QString m_portName;
    int m_baudRate = 0;
    char m_parity = 'n';
    QString m_lastError;
    serial::SerialBackend::OpenResult m_openResult = serial::SerialBackend::OpenResult::Ok;
    std::optional<serial::SerialBackend::Fatal> m_fatal;
    bool m_monitoring = false;
    bool m_broken = false;
};
