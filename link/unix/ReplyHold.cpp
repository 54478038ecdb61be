#include "link/unix/ReplyHold.h"

#include "link/LineTiming.h"

#include <algorithm>
#include <sys/ioctl.h>

namespace serial {

ReplyHold::ReplyHold(std::function<void()> readNow, std::function<void(bool)> watch)
    : m_readNow(std::move(readNow))
    , m_watch(std::move(watch))
{
    m_look.setSingleShot(true);
    m_look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_look, &QTimer::timeout, [this] { look(); });
}

// A read of holding or input registers answers with its byte count and two
// bytes a register; a write of one or many registers with eight bytes.
int ReplyHold::expectedReplyLength(const QByteArray &request)
{
    if (request.size() < 8)
        return 0;
    const auto byteAt = [&](int i) { return int(std::uint8_t(request[i])); };
    switch (byteAt(1)) {
    case 3:
    case 4: return request.size() == 8 ? 5 + 2 * (byteAt(4) << 8 | byteAt(5)) : 0;
    case 6: return request.size() == 8 ? 8 : 0;
    case 16: return 8;
    default: return 0;
    }
}

void ReplyHold::attach(int fd, int baudRate, int bitsPerCharacter)
{
    forget();
    m_fd = fd;
    m_characterUs = int(modbus::characterTimeUs(baudRate, bitsPerCharacter));
}

void ReplyHold::detach()
{
    forget();
    m_fd = -1;
}

void ReplyHold::setLongestHoldMs(int ms)
{
    m_longestHoldMs = std::max(0, ms);
    if (m_longestHoldMs == 0)
        forget();
}

int ReplyHold::msFor(int characters) const
{
    return std::max(1, int((qint64(characters) * m_characterUs + 999) / 1000));
}

void ReplyHold::requestWritten(const QByteArray &request)
{
    forget();
    m_rest = m_longestHoldMs > 0 && m_fd >= 0 ? expectedReplyLength(request) : 0;
}

void ReplyHold::bytesRead(const QByteArray &chunk)
{
    if (m_rest == 0 || chunk.isEmpty())
        return;
    if (m_read < 2 && m_read + chunk.size() >= 2 && (std::uint8_t(chunk[1 - m_read]) & 0x80))
        m_rest = 5 - m_read; // an exception
    m_read += int(chunk.size());
    m_rest -= int(chunk.size());
    if (m_rest <= 0) {
        forget(); // whole, or more came (an echo): the rest as it comes
        return;
    }
    hold();
}

// More is to come: the port rests until it can have come. A read may have
// turned the watching on again.
void ReplyHold::hold()
{
    m_held = true;
    m_watch(false);
    m_look.start(std::min(msFor(m_rest), m_longestHoldMs));
}

void ReplyHold::watch()
{
    m_look.stop();
    if (m_held && m_fd >= 0)
        m_watch(true);
    m_held = false;
}

void ReplyHold::forget()
{
    watch();
    m_rest = 0;
    m_read = 0;
}

// What has come is handed over now (and the rest held again); when nothing
// has, the port is watched and the next chunk comes as it comes.
void ReplyHold::look()
{
    int queued = 0;
    if (m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &queued) == 0 && queued > 0)
        m_readNow(); // reports back through bytesRead, which holds again
    if (!m_look.isActive())
        watch();
}

} // namespace serial
