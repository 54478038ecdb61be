#pragma once

#include <QMap>
#include <QString>

class QSerialPortInfo;

namespace serial {

// What tells one serial port from another beyond its ttyUSB number, which
// the system hands out afresh at each plug-in: the /dev/serial/by-id link
// (the adapter's maker, product and serial number, the same every time)
// and the adapter's own description.
struct PortDescription {
    QString byId;    // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0", or empty
    QString adapter; // "FT232R USB UART, FTDI, 0403:6001, serial A10K3XYZ", or empty

    bool isEmpty() const { return byId.isEmpty() && adapter.isEmpty(); }
};

// The by-id links of `folder`, by the device each one points to.
QMap<QString, QString> byIdLinks(const QString &folder = QStringLiteral("/dev/serial/by-id"));

// The adapter's description, maker, USB ids and serial number, as known.
QString adapterText(const QSerialPortInfo &port);

// Every port the system lists, by device path ("/dev/ttyUSB0").
QMap<QString, PortDescription> describeSystemPorts();

} // namespace serial
