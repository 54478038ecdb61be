#pragma once

#include "link/SerialBackend.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace tk {
class UiServices;
}

// The record handed over with every received chunk.
struct RxChunkInfo {
    std::uint32_t port;      // unused on this platform: the port is named
    std::uint32_t byteCount; // number of bytes in this chunk
};

// The serial kit as the program uses it: open a port for one operation,
// send whole blocks in order (purging the driver's queues before each),
// deliver every received chunk in order on the GUI thread, close again.
// The bytes travel through a SerialBackend: QSerialPort in the program, the
// simulated curtain in tests and in the demo.
class CSerialPort {
public:
    static constexpr const char *kVersion = "CSerialPort 3.0.1.180214";

    using RxHandler = std::function<void(const std::uint8_t *bytes, const RxChunkInfo &info)>;

    CSerialPort(std::unique_ptr<serial::SerialBackend> backend, tk::UiServices &ui);
    ~CSerialPort();

    // Owner receives the data notifications. Returns nonzero when the port
    // was opened; the kit's own error box comes first on failure.
    int InitPort(RxHandler owner, const QString &portName, unsigned baud, char parity, unsigned dataBits,
                 unsigned stopBitCode, unsigned eventMask, unsigned writeBufferSize, unsigned readIntervalTimeout,
                 unsigned readTotalMultiplier, unsigned readTotalConstant, unsigned writeTotalMultiplier,
                 unsigned writeTotalConstant);
    int StartMonitoring();
    void WriteToPort(const std::uint8_t *bytes, int length);
    void ClosePort();

    bool isOpen() const;
    bool isBroken() const { return m_broken; }
    serial::SerialBackend &backend() { return *m_backend; }

private:
    void onChunk(const QByteArray &chunk);
    void onFatal(serial::SerialBackend::Fatal fatal);

    std::unique_ptr<serial::SerialBackend> m_backend;
    tk::UiServices &m_ui;
    RxHandler m_owner;
    QString m_portName;
    bool m_monitoring = false;
    bool m_broken = false;
};
