#pragma once

#include "link/AdapterIdentity.h"

#include <QList>
#include <QString>

#include <optional>

class LineChoice;

// The adapter the chosen port is on, followed across re-plugs: a USB
// adapter that is pulled and put back comes back under another device name
// (ttyUSB1 for ttyUSB0, another COM number, another pseudo-terminal behind
// the same link). When the ports listed show the chosen port's adapter on
// another device, the line choice moves there. The port followed is the
// one chosen, unless it is away: the port list chooses its first port when
// the chosen one vanishes, and the adapter is followed all the same.
class AdapterTracker {
public:
    // The chosen port's adapter was on `from` and is now on `to`.
    struct Replug {
        serial::ListedPort from;
        serial::ListedPort to;
    };

    explicit AdapterTracker(LineChoice &line);

    // The ports listed now, as a front end lists them. The re-plug when
    // the chosen port's adapter has come back on another device; the line
    // choice is then on its port.
    std::optional<Replug> portsListed(const QList<serial::ListedPort> &ports);

    // What the daily log says of it: "串口适配器已重新插入：ttyUSB0 → ttyUSB1".
    static QString replugText(const Replug &replug);
    // The move itself, "ttyUSB0 → ttyUSB1"; for a port named by a link, the
    // link and its devices: "/tmp/kestra-tty (pts/3 → pts/4)".
    static QString moveText(const Replug &replug);
    // A port as the log and the boxes name it: the system's device name
    // ("ttyUSB0" for "/dev/ttyUSB0"), any other name as it is.
    static QString shortName(const QString &name);

private:
    LineChoice &m_line;
    serial::ListedPort m_chosen;        // the port followed, as last listed
    bool m_present = false;             // it was in the last list, on its device
    QList<serial::ListedPort> m_listed; // the last list, which a choice is made from
};
