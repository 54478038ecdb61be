#pragma once

#include "setting/SettingLocation.h"
#include "toolkit/Translation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace serial {
class SerialBackend;
class PortLister;
} // namespace serial

// What the surroundings hand to the main window: where the program lives,
// the serial backend, how ports are listed, and extra device paths.
struct AppOptions {
    // The program's folder; Setting/ beside it holds ComSet.ini,
    // Parameter.ini, the help file and Log/.
    QString exeDir;
    // Where the Setting folder is when it is not beside the program (see
    // SettingLocation); unset, exeDir's Setting/.
    std::optional<SettingLocation> setting;

    // The byte pipe under CSerialPort. Null: QSerialPort, or TCP for ports
    // named tcp://HOST:PORT (network serial servers) and
    // modbus-tcp://HOST[:PORT] (Modbus TCP gateways).
    std::unique_ptr<serial::SerialBackend> backend;

    // Lists the system's serial ports. Null: the platform's own lister.
    std::unique_ptr<serial::PortLister> portLister;

    // Device paths listed before the system's ports (--port, --demo), and
    // network ports written tcp://HOST:PORT or modbus-tcp://HOST[:PORT].
    QStringList extraPorts;

    // --live-refresh: fast (true) or standard; unset, the remembered choice.
    std::optional<bool> fastLiveRefresh;

    // --lang: the language shown; unset, the remembered or the system's.
    std::optional<tk::Language> language;

    // The system's ports are first listed (and followed from then on) at the
    // panel's first ScanPorts(), which the program makes once the window is
    // painted (and any tick makes), so that the window does not wait for
    // them; else while the window initialises.
    bool portsAfterShow = false;
};
