#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

namespace sim {

class Curtain;

// The Modbus RTU slave side of the curtain: functions 0x03 (read holding
// registers), 0x04 (read input registers) and 0x10 (write multiple
// registers). A frame with a bad CRC or for another address gets no reply; a
// broadcast (address 0) write is carried out without a reply. Exception codes
// are those of a careful device: 01 unknown function, 03 a bad register or
// byte count, 02 a range outside a block, 04 a write the curtain refuses.
class ModbusSlave {
public:
    enum Exception : quint8 {
        IllegalFunction = 1,
        IllegalAddress = 2,
        IllegalValue = 3,
        DeviceFailure = 4,
    };

    // Carries out one request frame and returns the reply, if any.
    static std::optional<QByteArray> respond(Curtain &curtain, const QByteArray &frame);

    // True when the frame's CRC is right and it carries the given address.
    static bool addressedTo(const QByteArray &frame, int address);

    // The exception reply to a request.
    static QByteArray exceptionReply(const QByteArray &request, quint8 code);

    // The length of the request at the front of the buffer, once its header
    // shows it: 8 for reads, 9 + byte count for writes. 0 while more bytes
    // are needed to tell, -1 for a function whose length is unknown.
    static int requestLength(const QByteArray &buffer);
    // Likewise for a reply: 5 + byte count for reads, 8 for a write's
    // acknowledgement, 5 for an exception.
    static int replyLength(const QByteArray &buffer);

    // Appends the CRC, low byte first.
    static QByteArray withCrc(const QByteArray &body);
    static bool crcValid(const QByteArray &frame);

private:
    static QByteArray readReply(Curtain &curtain, const QByteArray &frame);
    static QByteArray writeReply(Curtain &curtain, const QByteArray &frame);
};

} // namespace sim
