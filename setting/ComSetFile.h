#pragma once

#include "files/FileWriteResult.h"

#include <QString>

// Setting/ComSet.ini: the baud rate, device address and parity the
// connection panel last used, as positions of the panel's combos.
//
//   [通信参数]
//   波特率=19200
//   地址=65
//   校验=0
//
// Values are a number and one blank. The file is read once at start-up and
// written whenever the user connects, disconnects or ticks IrDA.
class ComSetFile {
public:
    // Combo positions: baud 0..2 (9600, 19200, 38400), address 0..246
    // (address 1..247), parity 0..2 (none, odd, even).
    struct Selection {
        int baudIndex = 1;     // 19200
        int addressIndex = 64; // address 65
        int parityIndex = 0;   // none
        bool operator==(const Selection &) const = default;
    };

    static constexpr int kBaudRates[3] = {9600, 19200, 38400};

    explicit ComSetFile(QString path);
    const QString &path() const { return m_path; }

    // What the panel shows. A missing key reads as 0. A baud rate other than
    // the three selects 19200 (so does 4800). An address outside 1..247 (0
    // when the key is missing) keeps address 65: a request must never carry
    // address 0. A parity outside 0..2 selects none. Without a file, or with
    // one that holds nothing readable, all three defaults.
    Selection load() const;

    // Writes the three keys, every other line of the file kept; makes the
    // Setting folder when it is missing. All or nothing: a failed save
    // leaves the old file as it was and says why.
    FileWriteResult save(int baudRate, int address, int parityIndex) const;

private:
    QString m_path;
};
