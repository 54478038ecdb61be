#pragma once

#include <QMap>
#include <QString>

namespace serial {

// What tells one serial port from another beyond its device name, which the
// system may hand out afresh at each plug-in (a ttyUSB number): a name that
// stays the same for the same adapter, and the adapter's own description.
//
// On Linux the stable name is the /dev/serial/by-id link (the adapter's
// maker, product and serial number); on Windows, the device's instance id,
// under which the system also remembers the COM number it gave the adapter.
struct PortDescription {
    QString byId;    // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0", or empty
    QString adapter; // "FT232R USB UART, FTDI, 0403:6001, serial A10K3XYZ", or empty
    // The adapter's USB serial number ("A10K3XYZ"), or empty: many cheap
    // adapters have none, and a built-in port never has one.
    QString serialNumber = {};

    bool isEmpty() const { return byId.isEmpty() && adapter.isEmpty(); }
};

// What the system says of a port's adapter, as far as it knows it.
struct AdapterInfo {
    QString description;
    QString manufacturer;
    QString serialNumber = {};
    int vendorId = -1; // USB ids, -1 when unknown
    int productId = -1;
};

// The adapter's description, maker, USB ids and serial number, as known:
// "FT232R USB UART, FTDI, 0403:6001, serial A10K3XYZ".
QString adapterText(const AdapterInfo &adapter);

} // namespace serial
