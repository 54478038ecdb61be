/*
 * Presents a serial and a network backend as one, choosing between them by the port name at each
 * open. Calls about the open line go to the chosen backend, while closing and the reply hold time
 * go to both. Their chunks and fatal errors come back through this object's own handlers.
 */
#include "link/RoutingSerialBackend.h"

#include "link/SystemSerialBackend.h"
#include "link/TcpSerialBackend.h"

namespace serial {

RoutingSerialBackend::RoutingSerialBackend()
    : m_serial(makeSystemSerialBackend())
    , m_network(std::make_unique<TcpSerialBackend>())
    , m_current(m_serial.get())
{
    adopt(*m_serial);
    adopt(*m_network);
}

RoutingSerialBackend::~RoutingSerialBackend()
{
    close();
    // The handlers capture this object, so they are dropped before it goes.
    m_serial->onChunk = m_network->onChunk = nullptr;
    m_serial->onFatal = m_network->onFatal = nullptr;
}

// Both backends report through this one; only the one in use can have
// anything to report.
void RoutingSerialBackend::adopt(SerialBackend &backend)
{
    backend.onChunk = [this](const QByteArray &chunk) {
        // Looked up at each call, so the owner may set or replace its handler after construction.
        if (onChunk)
            onChunk(chunk);
    };
    backend.onFatal = [this](Fatal fatal) {
        if (onFatal)
            onFatal(fatal);
    };
}

SerialBackend::OpenResult RoutingSerialBackend::open(const QString &portName, int baudRate, char parity)
{
    // Closes the old line before m_current moves, as it may belong to the other backend.
    close();
    m_current = PortName(portName).isNetwork() ? m_network.get() : m_serial.get();
    return m_current->open(portName, baudRate, parity);
}

void RoutingSerialBackend::close()
{
    m_serial->close();
    m_network->close();
}

bool RoutingSerialBackend::isOpen() const { return m_current->isOpen(); }
void RoutingSerialBackend::purge() { m_current->purge(); }
bool RoutingSerialBackend::write(const QByteArray &block) { return m_current->write(block); }
QString RoutingSerialBackend::errorText() const { return m_current->errorText(); }

long long RoutingSerialBackend::lineClockUs() const { return m_current->lineClockUs(); }

void RoutingSerialBackend::setReplyHoldMs(int longestMs)
{
    // Set on both, so the value does not depend on which one a later open picks.
    m_serial->setReplyHoldMs(longestMs);
    m_network->setReplyHoldMs(longestMs);
}
} // namespace serial
