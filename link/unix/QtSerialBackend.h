#pragma once

#include "link/SerialBackend.h"
#include "link/unix/ReplyHold.h"

#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QSocketNotifier>

namespace serial {

// The real line: a QSerialPort. Its readyRead already arrives on the GUI
// thread, so no thread of our own is needed.
//
// After a successful open(), errorText() is empty unless a line setting was
// refused by a real serial device; the kit then warns and goes on. A
// pseudo-terminal (the simulator's) has neither parity nor an RTS line, so
// those two settings are allowed to fail there without a word.
class QtSerialBackend : public QObject, public SerialBackend {
    Q_OBJECT
public:
    // The longest a closing port waits for a request still on its way out
    // (a request of 9 + 2 x 123 bytes takes 0.3 s at 9600 baud).
    static constexpr int kDrainMs = 500;

    QtSerialBackend();
    ~QtSerialBackend() override;

    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override { return m_errorText; }
    void setReplyHoldMs(int longestMs) override { m_hold.setLongestHoldMs(longestMs); }

    // True when the device node is a pseudo-terminal (also through a link).
    static bool isPseudoTerminal(const QString &portName);

private:
    // Applies one line setting; QSerialPort's error is sticky, so it is
    // cleared before the call whose outcome is judged.
    template <typename Setter>
    bool applySetting(Setter setter);
    void configureLine(int baudRate, char parity);
    // Writes what the driver takes at once, without Qt's write notifier;
    // -1 when the line refused the write.
    qint64 writeAtOnce(const QByteArray &block);
    void onReadyRead();
    // Turns QSerialPort's watching of the port for received bytes on or off.
    void watchForBytes(bool on);
    void onErrorOccurred(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    ReplyHold m_hold{[this] { m_port.waitForReadyRead(0); }, [this](bool on) { watchForBytes(on); }};
    QPointer<QSocketNotifier> m_readNotifier;
    QString m_errorText;
    bool m_opening = false;
};

} // namespace serial
