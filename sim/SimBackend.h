#pragma once

#include "link/SerialBackend.h"
#include "sim/Curtain.h"
#include "sim/Gateway.h"
#include "sim/LineModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

namespace sim {

// The simulated curtain on the far end of an in-process serial line, for
// tests. Nothing happens by itself: every tick() moves the line and the
// curtain on by one engine tick (kTickIntervalMs), delivers what has arrived
// by then as one chunk through onChunk, and so paces a reply at the baud
// rate: at 9600 baud a byte takes about 1 ms, so a long reply comes in
// several chunks over several ticks. A request reaches the curtain only when
// the port was opened at the curtain's baud rate and parity; otherwise it is
// framing garbage to the curtain and gets no reply. Likewise bytes that
// reach a port set to other framing than they were sent with arrive as
// garbage. The line's faults of the curtain's FaultPlan (echo, bit errors,
// noise, duplicated and late replies, an adapter's latency timer) are the
// LineModel's. Named modbus-tcp://..., the line is a Modbus TCP gateway in
// front of the curtain (any rate, MBAP frames; the line's faults are then on
// the gateway's serial side).
class SimBackend : public serial::SerialBackend {
public:
    // Without a curtain the backend makes and owns one with default settings.
    explicit SimBackend(Curtain *curtain = nullptr);
    ~SimBackend() override;

    Curtain &curtain() { return *m_curtain; }
    // The gateway that serves the curtain when the port is named
    // modbus-tcp://...
    Gateway &gateway() { return m_gateway; }

    // The device name the line answers to; open() of any other is NotFound.
    void setPortName(const QString &name) { m_portName = name; }
    QString portName() const { return m_portName; }
    // Named modbus-tcp://..., the line is the gateway's.
    serial::PortName::Kind portKind() const override { return serial::PortName(m_portName).kind(); }
    // Another program holds the port: open() is AccessDenied.
    void setBusy(bool busy) { m_busy = busy; }
    // The adapter is pulled: an open port fails with onFatal(ResourceLost),
    // then the line is silent and open() is NotFound until plugIn().
    void unplug();
    void plugIn() { m_plugged = true; }
    // The adapter is pulled and comes back under another name, as a USB
    // adapter re-enumerates: unplug(), then the line answers to newName.
    void replug(const QString &newName);
    // The driver refuses every write (a failing adapter): write() is false.
    void setWriteFails(bool fails) { m_writeFails = fails; }

    // One engine tick of line time.
    void tick();
    void ticks(int count);
    qint64 lineTimeUs() const { return m_nowUs; }

    // For each block written, the silence on the line before its first
    // byte: from the last byte in either direction (the end of the request
    // before it, or the last byte of a reply) to its start. Negative when a
    // reply was still coming in.
    const QList<qint64> &silenceBeforeWritesUs() const { return m_silenceBeforeUs; }

    // Every block written to the line, in order, whether the curtain heard it
    // or not.
    const QList<QByteArray> &writtenFrames() const { return m_written; }
    void clearWrittenFrames()
    {
        m_written.clear();
        m_silenceBeforeUs.clear();
    }
    // Bytes that have arrived or are still on their way and not yet delivered.
    int pendingReplyBytes() const { return m_line.pendingBytes(); }

    // link::SerialBackend
    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override { return m_errorText; }
    long long lineClockUs() const override { return m_nowUs; }

private:
    struct Request {
        qint64 arrivesUs;
        QByteArray frame; // as the line delivers it to the curtain
        LineFraming framing;
    };

    bool viaGateway() const;
    // The faults of the line the port is on: none on a gateway's network.
    const FaultPlan &linePlan() const;
    LineFraming portFraming() const { return {m_baudRate, m_parity}; }
    void deliverRequests();
    void deliverReply();

    std::unique_ptr<Curtain> m_owned;
    Curtain *m_curtain;
    Gateway m_gateway;
    QString m_portName = QStringLiteral("ttySIM0");
    QString m_errorText;
    bool m_busy = false;
    bool m_plugged = true;
    bool m_writeFails = false;
    bool m_open = false;
    bool m_broken = false;
    int m_baudRate = 0;
    int m_parity = 0; // -1: a parity the curtain never uses (mark, space)

    qint64 m_nowUs = 0;
    LineModel m_line;
    QList<qint64> m_silenceBeforeUs;
    std::deque<Request> m_requests;
    std::optional<qint64> m_lineMoveAtUs;
    QList<QByteArray> m_written;
};

} // namespace sim
