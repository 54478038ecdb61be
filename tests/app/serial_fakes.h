#pragma once

#include <optional>

#include "link/PortLister.h"
#include "link/SerialBackend.h"

#include <QList>

#include <utility>

// A line with nothing on it: opens any name (as the kind of port the name
// says), takes every write, never answers.
class NullBackend : public serial::SerialBackend {
public:
    OpenResult open(const QString &name, int, char) override
    {
        m_open = true;
        m_kind = serial::PortName(name).kind();
        return OpenResult::Ok;
    }
    serial::PortName::Kind portKind() const override { return m_kind; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void purge() override {}
    bool write(const QByteArray &block) override
    {
        written.append(block);
        return m_open;
    }
    long long lineClockUs() const override { return manualClockUs ? *manualClockUs : SerialBackend::lineClockUs(); }

    QList<QByteArray> written;
    // A test that moves the line's time by hand sets it here.
    std::optional<long long> manualClockUs;

private:
    bool m_open = false;
    serial::PortName::Kind m_kind = serial::PortName::Kind::Serial;
};

// The system's ports as a fixed list.
class FixedPortLister : public serial::PortLister {
public:
    explicit FixedPortLister(QStringList ports, QMap<QString, serial::PortDescription> descriptions = {})
        : m_ports(std::move(ports))
        , m_descriptions(std::move(descriptions))
    {
    }
    // Only the first look finds something new.
    bool mayHaveChanged() override { return std::exchange(m_first, false); }
    QStringList list() override { return m_ports; }
    QMap<QString, serial::PortDescription> descriptions() override { return m_descriptions; }

private:
    QStringList m_ports;
    QMap<QString, serial::PortDescription> m_descriptions;
    bool m_first = true;
};
