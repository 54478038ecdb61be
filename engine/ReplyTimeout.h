#pragma once

#include <QString>

namespace engine {

class TransactionEngine;

// The end of every waiting operation when no valid reply came for more than
// ReplyTimeoutTicks: the port is closed and every block request dropped;
// then each busy operation, in a fixed order, is ended with its own log
// line and, where it has one, its own message box; last comes the common
// box "通讯超时". Every flag is cleared before the first box opens, since
// ticks keep coming while a box is open. A serial settings write that the
// curtain took before it fell silent says where the curtain may now be; a
// gateway that answered for a silent curtain, and the address a curtain
// answered from when it was not the one asked, are named in the last box.
class ReplyTimeout {
public:
    explicit ReplyTimeout(TransactionEngine &engine);

    void run();

private:
    QString movedCurtainText() const;
    QString finalText() const;

    TransactionEngine &m_engine;
};

} // namespace engine
