#pragma once

#include "link/SerialBackend.h"

#include <QObject>
#include <QSerialPort>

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

    // True when the device node is a pseudo-terminal (also through a link).
    static bool isPseudoTerminal(const QString &portName);

private:
    // Applies one line setting; QSerialPort's error is sticky, so it is
    // cleared before the call whose outcome is judged.
    template <typename Setter>
    bool applySetting(Setter setter);
    void configureLine(int baudRate, char parity);
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_errorText;
    bool m_opening = false;
};

} // namespace serial
