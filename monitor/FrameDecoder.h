#pragma once

#include "monitor/FrameRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace monitor {

// The columns of the bus monitor, in order.
enum Column : int {
    ColTime,
    ColDirection,
    ColAddress,
    ColFunction,
    ColWhat,
    ColRegisters,
    ColBytes,
    ColCrc,
    ColRoundTrip,
    ColumnCount
};

// Turns a record into what the user reads: the request in the system's terms
// (the block read, the register range written), the exception and its text,
// and the verdict on a frame that failed.
class FrameDecoder {
public:
    // The text of one column. The time is "HH:mm:ss.zzz", or with the date
    // in front when `withDate` (the CSV file).
    static QString column(const FrameRecord &record, int column, bool withDate = false);
    static QStringList row(const FrameRecord &record, bool withDate = false);
    static QStringList header();

    // "读40XX【状态与光束】4000-402B", "写301A-3037【屏蔽寄存器】", ...
    static QString describeRequest(std::uint8_t function, std::uint16_t start, std::uint16_t count);
    // A gateway's frame is named with its transaction id first.
    static QString what(const FrameRecord &record);
    // "41 04 40 00 ..."
    static QString hex(const QByteArray &bytes);
    // The CRC at the place the frame's layout gives: true good, false bad;
    // empty for a time-out.
    static QString crcText(const FrameRecord &record);
    // Registers asked for, written, or carried by a reply; empty where none.
    static QString registers(const FrameRecord &record);

    // The numbers behind the columns, for writers that format them
    // themselves (the CSV file); none where the column is empty.
    static std::optional<int> address(const FrameRecord &record);
    static std::optional<int> function(const FrameRecord &record);
    static std::optional<int> registerCount(const FrameRecord &record);
    enum class Crc { Empty, None, Good, Bad }; // Empty: a time-out; None: a gateway's frame
    static Crc crc(const FrameRecord &record);
    // "0x04": the function byte as the column shows it.
    static QString functionText(int function);

private:
    static QString whatOnTheLine(const FrameRecord &record);
};

} // namespace monitor
