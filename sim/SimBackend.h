#pragma once

#include "link/SerialBackend.h"
#include "sim/Curtain.h"
#include "sim/Gateway.h"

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
// noise to the curtain and gets no reply. Named modbus-tcp://..., the line
// is a Modbus TCP gateway in front of the curtain (any rate, MBAP frames).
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
    // Another program holds the port: open() is AccessDenied.
    void setBusy(bool busy) { m_busy = busy; }
    // The adapter is pulled: an open port fails with onFatal(ResourceLost),
    // then the line is silent and open() is NotFound until plugIn().
    void unplug();
    void plugIn() { m_plugged = true; }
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
    int pendingReplyBytes() const { return static_cast<int>(m_rx.size()); }

    // link::SerialBackend
    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override { return m_errorText; }
    long long lineClockUs() const override { return m_nowUs; }

private:
    static constexpr qint64 kLongAgoUs = -3'600'000'000LL;

    struct Request {
        qint64 arrivesUs;
        QByteArray frame;
        int baudRate;
        int parity;  // -1: a parity the curtain never uses (mark, space)
    };
    struct Byte {
        qint64 dueUs;
        char value;
    };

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
    int m_parity = 0;

    qint64 m_nowUs = 0;
    qint64 m_lineFreeUs = kLongAgoUs;      // the master's transmitter is busy until then
    qint64 m_lastReplyByteUs = kLongAgoUs; // the curtain's last byte is on the line by then
    QList<qint64> m_silenceBeforeUs;
    std::deque<Request> m_requests;
    std::deque<Byte> m_rx;
    std::optional<qint64> m_lineMoveAtUs;
    QList<QByteArray> m_written;
};

} // namespace sim
