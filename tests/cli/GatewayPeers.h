#pragma once

// The two Modbus TCP gateways the program is tested against: kestra-sim
// --modbus-tcp (the simulated curtain behind a gateway), and pymodbus's own
// Modbus TCP server holding the curtain's registers (an independent peer:
// its framing and transaction ids are not the program's). Each is told the
// same faults in its own words.

#include "cli/CliProcess.h"
#include "sim/Curtain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace clitest {

enum class PeerKind { Simulator, Pymodbus };

// What a gateway can be told to do wrong.
enum class GatewayFault {
    None,
    HalfOpen,         // connections accepted, requests never answered
    WrongTransaction, // every reply carries another transaction id
    NoTarget,         // the gateway hears nothing from the curtain: exception 0x0B
};

inline const char *peerName(PeerKind kind) { return kind == PeerKind::Simulator ? "kestra-sim" : "pymodbus"; }

// Debian's own interpreter: python3-pymodbus installs for it.
inline QString debianPython() { return QStringLiteral("/usr/bin/python3"); }
inline QString pymodbusScript() { return QStringLiteral(KESTRA_SOURCE_DIR "/tests/cli/pymodbus_curtain.py"); }

// A running gateway; ended when the object goes.
class GatewayPeer {
public:
    explicit GatewayPeer(PeerKind kind)
        : m_kind(kind)
    {
    }
    ~GatewayPeer() { stop(); }

    // Starts the gateway with the fault, on `port` (0: any free one); the
    // port name it serves is then in `port`. False with `error` set when it
    // could not be started.
    bool start(GatewayFault fault = GatewayFault::None, quint16 onPort = 0)
    {
        stop();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        if (m_kind == PeerKind::Simulator)
            m_process->start(simProgram(), simArguments(fault, onPort));
        else if (!writeRegisters())
            return false;
        else
            m_process->start(debianPython(), pymodbusArguments(fault, onPort));
        if (!m_process->waitForStarted(5000)) {
            error = QStringLiteral("could not start %1").arg(QLatin1String(peerName(m_kind)));
            return false;
        }
        while (!m_process->canReadLine() && m_process->waitForReadyRead(10000)) {
        }
        port = QString::fromUtf8(m_process->readLine()).trimmed();
        if (!port.startsWith(QStringLiteral("modbus-tcp://"))) {
            error =
                QStringLiteral("%1 did not start: %2%3")
                    .arg(QLatin1String(peerName(m_kind)), port, QString::fromUtf8(m_process->readAllStandardError()));
            if (m_kind == PeerKind::Pymodbus)
                error += QStringLiteral(" (scripts/setup.sh installs python3-pymodbus)");
            return false;
        }
        return true;
    }

    // The TCP port number it listens on.
    quint16 tcpPort() const { return quint16(port.mid(port.lastIndexOf(QLatin1Char(':')) + 1).toUInt()); }

    void stop()
    {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return;
        m_process->kill();
        m_process->waitForFinished(3000);
    }

    QString port;
    QString error;

private:
    QStringList simArguments(GatewayFault fault, quint16 onPort) const
    {
        QStringList args{QStringLiteral("--modbus-tcp"), QStringLiteral("127.0.0.1:%1").arg(onPort)};
        switch (fault) {
        case GatewayFault::None: break;
        case GatewayFault::HalfOpen: args << QStringLiteral("--gateway-mute"); break;
        case GatewayFault::WrongTransaction: args << QStringLiteral("--gateway-wrong-transaction-every=1"); break;
        case GatewayFault::NoTarget: args << QStringLiteral("--address=12"); break;
        }
        return args;
    }

    QStringList pymodbusArguments(GatewayFault fault, quint16 onPort) const
    {
        QStringList args{pymodbusScript(), m_registers.filePath(QStringLiteral("registers.json")),
                         QStringLiteral("--port=%1").arg(onPort)};
        switch (fault) {
        case GatewayFault::None: break;
        case GatewayFault::HalfOpen: args << QStringLiteral("--unit=1"); break; // asked for 65, never answers
        case GatewayFault::WrongTransaction: args << QStringLiteral("--wrong-transaction-id"); break;
        case GatewayFault::NoTarget: args << QStringLiteral("--gateway-exception=11"); break;
        }
        return args;
    }

    // The simulated curtain's registers at start, block by block.
    bool writeRegisters()
    {
        const sim::Curtain curtain;
        const struct {
            sim::RegisterKind kind;
            int start, count;
        } blocks[] = {
            {sim::RegisterKind::Holding, 0x3000, 56}, {sim::RegisterKind::Holding, 0x3100, 3},
            {sim::RegisterKind::Holding, 0x3200, 4},  {sim::RegisterKind::Input, 0x4000, 44},
            {sim::RegisterKind::Input, 0x4100, 22},   {sim::RegisterKind::Input, 0x4200, 14},
            {sim::RegisterKind::Input, 0x4300, 7},
        };
        QJsonObject holding, input;
        for (const auto &b : blocks) {
            QList<quint16> values;
            if (curtain.read(b.kind, b.start, b.count, &values) != 0)
                return false;
            QJsonArray array;
            for (quint16 v : values)
                array.append(int(v));
            (b.kind == sim::RegisterKind::Holding ? holding : input)[QString::number(b.start)] = array;
        }
        QFile file(m_registers.filePath(QStringLiteral("registers.json")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QJsonDocument(QJsonObject{{"holding", holding}, {"input", input}}).toJson());
        return true;
    }

    PeerKind m_kind;
    QTemporaryDir m_registers;
    std::unique_ptr<QProcess> m_process;
};

} // namespace clitest
