#pragma once

#include <QString>

namespace serial {

// A port as the user names it, and what kind of port the name says it is,
// read once: a serial device ("/dev/ttyUSB0", "COM3"), a network serial
// server in TCP-server mode (tcp://HOST:PORT), which passes the line's RTU
// bytes through, or a Modbus TCP gateway (modbus-tcp://HOST[:PORT], port 502
// unless given), which takes MBAP frames. Behind a server or a gateway the
// line's baud rate and parity are its own settings.
class PortName {
public:
    enum class Kind { Serial, SerialServer, Gateway };

    static constexpr const char *kSerialServerScheme = "tcp://";
    static constexpr const char *kGatewayScheme = "modbus-tcp://";
    // The port Modbus TCP is served on unless the gateway is set otherwise.
    static constexpr quint16 kModbusTcpPort = 502;

    explicit PortName(const QString &name);

    const QString &text() const { return m_text; }
    Kind kind() const { return m_kind; }
    bool isNetwork() const { return m_kind != Kind::Serial; }
    bool isGateway() const { return m_kind == Kind::Gateway; }

    // A network port's host and TCP port, when the name is a well-formed
    // address of its kind; a serial port has none.
    bool hasAddress() const { return m_tcpPort != 0; }
    const QString &host() const { return m_host; }
    quint16 tcpPort() const { return m_tcpPort; }

private:
    void readAddress();

    QString m_text;
    Kind m_kind = Kind::Serial;
    QString m_host;
    quint16 m_tcpPort = 0;
};

} // namespace serial
