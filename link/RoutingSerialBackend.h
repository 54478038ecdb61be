#pragma once

#include "link/SerialBackend.h"

#include <memory>

namespace serial {

// The program's line: a port named tcp://HOST:PORT goes to a network serial
// server, one named modbus-tcp://HOST[:PORT] to a Modbus TCP gateway (both
// over TCP), any other name to a serial device. The choice is made anew at
// every open(), so one program can use both kinds of port.
class RoutingSerialBackend : public SerialBackend {
public:
    RoutingSerialBackend();
    ~RoutingSerialBackend() override;

    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override;
    long long lineClockUs() const override;
    bool carriesLineTime() const override { return m_current->carriesLineTime(); }
    PortName::Kind portKind() const override { return m_current->portKind(); }
    void setReplyHoldMs(int longestMs) override;

private:
    void adopt(SerialBackend &backend);

    std::unique_ptr<SerialBackend> m_serial;
    std::unique_ptr<SerialBackend> m_network;
    SerialBackend *m_current;
};

} // namespace serial
