#pragma once

#include "link/SerialBackend.h"

#include <QByteArray>
#include <QList>

// The far end of the serial line under the reply fuzzer: it takes every
// request the program writes and delivers whatever bytes the fuzzer hands
// it, whenever the fuzzer says so.
class FuzzLine : public serial::SerialBackend {
public:
    static constexpr const char *kPortName = "ttyFUZZ0";

    OpenResult open(const QString &portName, int, char) override
    {
        m_open = portName == QLatin1String(kPortName) && !m_unplugged;
        return m_open ? OpenResult::Ok : OpenResult::NotFound;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void purge() override {}
    bool write(const QByteArray &block) override
    {
        if (!m_open)
            return false;
        m_requests.append(block);
        return true;
    }

    // Bytes from the curtain's side; a closed port hears nothing.
    void deliver(const QByteArray &bytes)
    {
        if (m_open && onChunk && !bytes.isEmpty())
            onChunk(bytes);
    }
    // The adapter is pulled out.
    void unplug()
    {
        m_unplugged = true;
        if (m_open && onFatal)
            onFatal(Fatal::ResourceLost);
    }
    void plugIn() { m_unplugged = false; }

    const QList<QByteArray> &requests() const { return m_requests; }

private:
    bool m_open = false;
    bool m_unplugged = false;
    QList<QByteArray> m_requests;
};
