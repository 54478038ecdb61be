#pragma once

#include "link/SerialBackend.h"
#include "record/ReplayPlayer.h"

#include <QObject>

#include <memory>

namespace record {

// The line of a replay: it takes the engine's requests and answers them
// from a recording through its ReplayPlayer, so that the engine and
// everything above it run as on a curtain. It never carries a write: one
// that reaches it is refused and goes nowhere.
class ReplayLine : public QObject, public serial::SerialBackend {
    Q_OBJECT
public:
    // Ports named replay:FILE are replays.
    static constexpr const char *kPortPrefix = "replay:";
    static bool handles(const QString &portName);
    static QString portNameFor(const QString &path);

    explicit ReplayLine(std::unique_ptr<ReplayPlayer> player);
    ~ReplayLine() override;

    ReplayPlayer &player() { return *m_player; }
    const ReplayPlayer &player() const { return *m_player; }
    // The port name this replay answers to.
    QString portName() const;

    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override { return m_errorText; }
    // A replay has no wire: its answers come when the recording says.
    bool carriesLineTime() const override { return false; }
    bool refusesWrites() const override { return true; }

    // Writes that reached the line and were refused (none should).
    int refusedWrites() const { return m_refusedWrites; }

private:
    void deliver(const QByteArray &reply, int generation);

    std::unique_ptr<ReplayPlayer> m_player;
    bool m_open = false;
    int m_generation = 0; // a purge or close drops replies on their way
    int m_refusedWrites = 0;
    QString m_errorText;
};

} // namespace record
