#pragma once

#include "link/ModbusRequest.h"

#include <QByteArray>

namespace modbus {

// What stands at the front of the bytes a serial line has delivered since a
// request went out.
enum class Front {
    Incomplete, // nothing can be told yet: more bytes, or the line's silence, will tell
    Echo,       // the request's own bytes, handed back by an adapter that hears itself (RS-485 local echo)
    Frame,      // a whole frame by its own layout, whatever it answers
    Garbage,    // bytes that are no frame, ahead of a whole answer to the request
};

struct FrontCut {
    Front front = Front::Incomplete;
    int length = 0; // the bytes it takes off the front
};

// The length of the RTU frame beginning at `at` by its own layout: 5 for an
// exception reply, 5 + n for a read reply carrying n bytes, 8 for a write's
// acknowledgement; 0 while fewer than three bytes are there, and for a
// function this master never uses.
int rtuLayoutLength(const QByteArray &bytes, int at = 0);

// True when a whole frame by its own layout begins at `at`: the length its
// function calls for has arrived, and the CRC there is valid.
bool wholeRtuFrameAt(const QByteArray &bytes, int at = 0);

// Cuts the front of the received bytes. In this order: the request's own
// bytes, whole (an echo, looked for only while `echoPossible`) or still
// arriving (wait); a whole frame by its own layout, to be judged, even when
// it answers another request (a late or duplicated reply); a whole answer to
// the request further on, with a valid CRC, the bytes before it garbage (a
// damaged echo, noise). Anything else waits for more bytes or is heard out
// to the line's silence.
FrontCut cutFront(const QByteArray &received, const Request &inFlight, bool echoPossible);

} // namespace modbus
