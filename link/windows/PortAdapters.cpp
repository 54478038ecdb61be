/*
 * Walks the present devices of Windows' ports class through SetupAPI and returns their
 * descriptions, keyed by port name. The port name is read first, and a device without one is
 * skipped; its friendly name, manufacturer and instance id then go to describeAdapter. That
 * function makes no system calls: it works on the strings alone and takes the USB ids and serial
 * number out of the instance id. A text that cannot be read comes back empty, so a missing
 * property does not drop the port.
 */
#include "link/windows/PortAdapters.h"

#include <QStringList>

#include <qt_windows.h>

#include <setupapi.h>

namespace serial {

namespace {

// GUID_DEVCLASS_PORTS of devguid.h: COM and LPT ports.
constexpr GUID kPortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
constexpr DWORD kTextLength = 512;

QString registryText(HDEVINFO devices, SP_DEVINFO_DATA &device, DWORD property)
{
    wchar_t text[kTextLength] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, &type, reinterpret_cast<BYTE *>(text),
                                           sizeof text - sizeof(wchar_t), nullptr) ||
        type != REG_SZ)
        return {};
    return QString::fromWCharArray(text);
}

QString instanceId(HDEVINFO devices, SP_DEVINFO_DATA &device)
{
    wchar_t text[kTextLength] = {};
    if (!SetupDiGetDeviceInstanceIdW(devices, &device, text, kTextLength - 1, nullptr))
        return {};
    return QString::fromWCharArray(text);
}

// The "PortName" value of the device's own key: "COM3" (an LPT port has
// "LPT1", and a port without one is not a COM port).
QString portName(HDEVINFO devices, SP_DEVINFO_DATA &device)
{
    const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t text[kTextLength] = {};
    DWORD type = 0;
    // A registry string may be stored without its terminator; keeping one character back leaves a
    // zero from the initialised buffer to end it.
    DWORD bytes = sizeof text - sizeof(wchar_t);
    const bool read =
        RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(text), &bytes) == ERROR_SUCCESS &&
        type == REG_SZ;
    RegCloseKey(key);
    return read ? QString::fromWCharArray(text).trimmed() : QString();
}

// The four hex digits after "VID_" or "PID_", -1 without them.
int usbId(const QString &instanceId, QLatin1String field)
{
    const qsizetype at = instanceId.indexOf(field, 0, Qt::CaseInsensitive);
    if (at < 0)
        return -1;
    bool ok = false;
    const int id = instanceId.mid(at + field.size(), 4).toInt(&ok, 16);
    // Near the end of the id mid() returns fewer than four characters, which toInt would still
    // accept: "VID_04" would give 4, so the length is checked too.
    return ok && instanceId.mid(at + field.size(), 4).size() == 4 ? id : -1;
}

// The USB serial number the instance id carries: the last part of
// "USB\VID_0403&PID_6001\A10K3XYZ" (a device without one gets a made-up
// part with "&" in it, "5&1A2B3C4D&0&2"), or FTDI's driver's
// "FTDIBUS\VID_0403+PID_6001+A10K3XYZA\0000", which adds the interface's
// letter to it.
QString usbSerialNumber(const QString &instanceId)
{
    const QStringList parts = instanceId.split(QLatin1Char('\\'));
    // An id such as "ACPI\PNP0501\1" also has three parts, but matches neither bus name below and
    // gives an empty serial number.
    if (parts.size() != 3)
        return {};
    if (parts[0].compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0)
        return parts[2].contains(QLatin1Char('&')) ? QString() : parts[2];
    if (parts[0].compare(QLatin1String("FTDIBUS"), Qt::CaseInsensitive) == 0) {
        const QStringList ids = parts[1].split(QLatin1Char('+'));
        return ids.size() == 3 && ids[2].size() > 1 ? ids[2].chopped(1) : QString();
    }
    return {};
}

} // namespace

PortDescription describeAdapter(const QString &portName, const QString &friendlyName, const QString &manufacturer,
                                const QString &instanceId)
{
    AdapterInfo adapter;
    adapter.description = friendlyName.trimmed();
    // Windows usually ends the friendly name with the port: for COM3, "USB Serial Port (COM3)"
    // becomes "USB Serial Port".
    const QString repeated = QStringLiteral("(%1)").arg(portName);
    if (adapter.description.endsWith(repeated, Qt::CaseInsensitive))
        adapter.description = adapter.description.chopped(repeated.size()).trimmed();
    adapter.manufacturer = manufacturer.trimmed();
    adapter.vendorId = usbId(instanceId, QLatin1String("VID_"));
    adapter.productId = usbId(instanceId, QLatin1String("PID_"));
    // The two ids count only as a pair: when either is missing, both become -1.
    if (adapter.vendorId < 0 || adapter.productId < 0)
        adapter.vendorId = adapter.productId = -1;
    // The instance id takes the place that the by-id link has on Unix, as the stable name.
    return {instanceId, adapterText(adapter), usbSerialNumber(instanceId)};
}

QMap<QString, PortDescription> portAdapters()
{
    QMap<QString, PortDescription> adapters;
    const HDEVINFO devices = SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return adapters;
    SP_DEVINFO_DATA device{};
    // SetupAPI checks this size; unset, the first enumeration call fails and the map stays empty.
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        const QString port = portName(devices, device);
        if (port.isEmpty())
            continue;
        QString name = registryText(devices, device, SPDRP_FRIENDLYNAME);
        if (name.isEmpty())
            name = registryText(devices, device, SPDRP_DEVICEDESC);
        // A second device with the same port name replaces the earlier entry.
        adapters.insert(
            port, describeAdapter(port, name, registryText(devices, device, SPDRP_MFG), instanceId(devices, device)));
    }
    SetupDiDestroyDeviceInfoList(devices);
    return adapters;
}

} // namespace serial
