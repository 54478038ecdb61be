#pragma once

#include "link/SerialBackend.h"

#include <QObject>
#include <QSerialPort>

namespace serial {

// The real line: a QSerialPort. Its readyRead already arrives on the GUI
// thread, so no thread of our own is needed.
class QtSerialBackend : public QObject, public SerialBackend {
    Q_OBJECT
public:
    QtSerialBackend();
    ~QtSerialBackend() override;

    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override;

private:
    QSerialPort m_port;
};

} // namespace serial
