#pragma once

#include <QByteArray>
#include <QTimer>

#include <functional>

namespace serial {

// Leaves a reply's bytes with the terminal driver while more of it is
// still to come, so a reply that a line (a pseudo-terminal, a USB adapter)
// hands over a few bytes at a time wakes the program a few times instead of
// at every few bytes. A chunk that comes to a watched port is handed over
// at once; the reply's length follows from the request (an exception's
// from its function code), and while the rest is still to come the port is
// not watched (a watched port wakes the program at every chunk, even when
// nothing is read). A look after the time the rest takes on the line's
// clock, and never later than the longest hold, reads whatever is there; a
// look that finds nothing watches the port again, so the next chunk comes
// at once.
//
// So the gap the master sees between two chunks is the gap on the line, or
// at most the longest hold when the line's was shorter still: with the
// longest hold inside the quiet that ends a frame, a frame falls quiet
// exactly when it did on the line, and only the moment bytes are handed
// over moves, never their order or content. After a reply's last bytes the
// quiet is counted from when they were handed over, no earlier than they
// came.
class ReplyHold {
public:
    // `readNow` reads and hands over whatever the driver holds; `watch`
    // turns the watching of the port for received bytes on or off.
    ReplyHold(std::function<void()> readNow, std::function<void(bool)> watch);

    // The bytes of the reply that the written RTU request asks for, or 0
    // when it is not one whose reply length is known from the request.
    static int expectedReplyLength(const QByteArray &request);

    // A port was opened on `fd` at this baud rate and character length.
    void attach(int fd, int baudRate, int bitsPerCharacter);
    void detach();
    // The longest a look waits; 0: nothing is held.
    void setLongestHoldMs(int ms);

    // The request was written: its reply is awaited.
    void requestWritten(const QByteArray &request);
    // These bytes were read and are handed over next.
    void bytesRead(const QByteArray &chunk);
    // The driver's queue was emptied.
    void purged() { forget(); }

private:
    int msFor(int characters) const;
    void hold();
    void watch();
    void forget();
    void look();

    std::function<void()> m_readNow;
    std::function<void(bool)> m_watch;
    QTimer m_look;
    int m_fd = -1;
    int m_characterUs = 0;
    int m_longestHoldMs = 0;
    int m_rest = 0; // bytes of the awaited reply not yet read; 0: none awaited
    int m_read = 0; // bytes of it read
    bool m_held = false;
};

} // namespace serial
