// The system's serial line over a pseudo-terminal: a reply the other end
// hands over a few bytes at a time reaches the kit in a few chunks, whole
// and in order, and nothing of a short, cut-off or late reply is lost.

#include "link/unix/QtSerialBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "test_link";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// A read of 44 registers and its 93-byte reply (the CRC is not looked at
// here).
const QByteArray kRequest = QByteArray::fromHex("41034000002c0000");

QByteArray readReply()
{
    QByteArray reply = QByteArray::fromHex("410358");
    for (int i = 0; i < 88; ++i)
        reply.append(char(i));
    return reply + QByteArray::fromHex("abcd");
}

// The other end of the line: hands over the chunks of a reply, each after
// its own pause.
class Curtain {
public:
    Curtain()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        termios raw{};
        ::tcgetattr(m_master, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_master, TCSANOW, &raw);
        m_slave = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~Curtain()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    const QString &device() const { return m_slave; }

    // `longPauseAt`: the byte before which the other end pauses 150 ms.
    void answer(const QByteArray &reply, int chunkBytes, int pauseMs, int longPauseAt = -1)
    {
        int atMs = 1;
        for (int at = 0; at < reply.size(); at += chunkBytes, atMs += pauseMs) {
            if (at == longPauseAt)
                atMs += 150;
            const QByteArray chunk = reply.mid(at, chunkBytes);
            QTimer::singleShot(atMs, Qt::PreciseTimer, [this, chunk] {
                [[maybe_unused]] const ssize_t n = ::write(m_master, chunk.constData(), size_t(chunk.size()));
            });
        }
    }

private:
    int m_master = -1;
    QString m_slave;
};

struct Case {
    const char *name;
    QByteArray reply;
    int chunkBytes;
    int pauseMs;
    int longPauseAt;
    int mostChunks; // the chunks the kit may see at most
};

class ReplyHoldTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReplyHoldTest, TheReplyArrivesWholeAndInOrder)
{
    application();
    const Case &c = GetParam();
    Curtain curtain;
    ASSERT_FALSE(curtain.device().isEmpty());
    serial::QtSerialBackend backend;
    QList<QByteArray> chunks;
    backend.onChunk = [&](const QByteArray &chunk) { chunks << chunk; };
    ASSERT_EQ(backend.open(curtain.device(), 19200, 'n'), serial::SerialBackend::OpenResult::Ok);
    backend.setReplyHoldMs(40);
    ASSERT_TRUE(backend.write(kRequest));
    curtain.answer(c.reply, c.chunkBytes, c.pauseMs, c.longPauseAt);

    QElapsedTimer waited;
    waited.start();
    while (chunks.join().size() < c.reply.size() && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(chunks.join(), c.reply);
    EXPECT_LE(chunks.size(), c.mostChunks);
    backend.close();
}

INSTANTIATE_TEST_SUITE_P(Table, ReplyHoldTest,
                         ::testing::Values(
                             // The first chunk comes as it comes, the rest at the reply's end.
                             Case{"a_reply_in_small_chunks", readReply(), 3, 1, -1, 8},
                             Case{"an_exception", QByteArray::fromHex("418302abcd"), 2, 1, -1, 2},
                             // Fewer bytes than the request asks for: looked for until overdue.
                             Case{"a_cut_off_reply", readReply().left(20), 3, 1, -1, 7},
                             // The rest long after the reply is overdue comes as it comes.
                             Case{"a_rest_after_a_long_pause", readReply(), 4, 1, 12, 24}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Unheld (the default, and the line check's), every chunk is seen on its own.
TEST(ReplyHold, UnheldEveryChunkComesOnItsOwn)
{
    application();
    Curtain curtain;
    ASSERT_FALSE(curtain.device().isEmpty());
    serial::QtSerialBackend backend;
    int chunks = 0;
    int bytes = 0;
    backend.onChunk = [&](const QByteArray &chunk) {
        ++chunks;
        bytes += int(chunk.size());
    };
    ASSERT_EQ(backend.open(curtain.device(), 19200, 'n'), serial::SerialBackend::OpenResult::Ok);
    ASSERT_TRUE(backend.write(kRequest));
    curtain.answer(readReply().left(12), 3, 30);
    QElapsedTimer waited;
    waited.start();
    while (bytes < 12 && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(bytes, 12);
    EXPECT_EQ(chunks, 4);
}

TEST(ReplyHold, KnowsTheReplyLengthFromTheRequest)
{
    using serial::ReplyHold;
    EXPECT_EQ(ReplyHold::expectedReplyLength(kRequest), 93);
    EXPECT_EQ(ReplyHold::expectedReplyLength(QByteArray::fromHex("4104310000030000")), 11);
    EXPECT_EQ(ReplyHold::expectedReplyLength(QByteArray::fromHex("4106200000010000")), 8);
    EXPECT_EQ(ReplyHold::expectedReplyLength(QByteArray::fromHex("411020000001020001abcd")), 8);
    EXPECT_EQ(ReplyHold::expectedReplyLength(QByteArray::fromHex("41080000")), 0);
}

} // namespace
