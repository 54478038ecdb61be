// The pseudo-terminal server is Linux's: Windows has no pseudo-terminals
// (nor mbpoll, nor QSerialPort), and kestra-sim serves over TCP there.
#include <QtGlobal>
#ifndef Q_OS_WIN

#include "SimFrames.h"

#include "sim/Curtain.h"
#include "sim/unix/PtyServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <poll.h>
#include <unistd.h>

namespace {

// The tests that need mbpoll both look for it and start it at this fixed path; the search path is
// not used.
const char *const kMbpoll = "/usr/bin/mbpoll";

// The server needs an event loop; the tests spin one while mbpoll runs.
class PtyServerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv for as long as it exists, so they
            // must be static. The application is created once and stays for later tests, because a
            // process may have only one.
            static int argc = 1;
            static char name[] = "test_sim";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    void SetUp() override
    {
        curtain.setBlockedBeams(simtest::beams(480, {{100, 149}, {300, 309}})); // a still scene
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    }

    void requireMbpoll()
    {
        if (!QFile::exists(QLatin1String(kMbpoll)))
            GTEST_SKIP() << "mbpoll is not installed (the setup script installs it)";
    }

    // Runs mbpoll against the server once; returns its exit code and output.
    int mbpoll(const QStringList &arguments, QString *output, const QStringList &writeValues = {})
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        process.start(QLatin1String(kMbpoll),
                      QStringList{QStringLiteral("-m"), QStringLiteral("rtu"), QStringLiteral("-P"),
                                  QStringLiteral("none"), QStringLiteral("-0"), QStringLiteral("-1"),
                                  QStringLiteral("-o"), QStringLiteral("1")} +
                          arguments + QStringList{server.slavePath()} + writeValues);
        loop.exec();
        *output = QString::fromLocal8Bit(process.readAll());
        return process.state() == QProcess::NotRunning ? process.exitCode() : -1;
    }

    // Reads count registers from start with mbpoll: type "3" input, "4" holding.
    std::map<int, quint16> readWithMbpoll(const QString &type, int start, int count, int address = 65, int baud = 19200)
    {
        QString output;
        const int code =
            mbpoll({QStringLiteral("-a"), QString::number(address), QStringLiteral("-b"), QString::number(baud),
                    QStringLiteral("-t"), type + QStringLiteral(":hex"), QStringLiteral("-r"), QString::number(start),
                    QStringLiteral("-c"), QString::number(count)},
                   &output);
        std::map<int, quint16> values;
        const QRegularExpression line(QStringLiteral("\\[(\\d+)\\]:\\s+(0x[0-9A-Fa-f]+)"));
        for (auto it = line.globalMatch(output); it.hasNext();) {
            const auto match = it.next();
            values[match.captured(1).toInt()] = static_cast<quint16>(match.captured(2).toUInt(nullptr, 16));
        }
        EXPECT_TRUE(code == 0 || values.empty()) << output.toStdString();
        return values;
    }

    // Sends a request through a QSerialPort at the path and collects the
    // chunks that come back within 300 ms.
    static QList<QByteArray> exchange(const QString &path, int baudRate, const QByteArray &request)
    {
        QSerialPort port(path);
        port.setBaudRate(baudRate);
        EXPECT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
        QList<QByteArray> chunks;
        QObject::connect(&port, &QSerialPort::readyRead, [&] { chunks.append(port.readAll()); });
        port.write(request);
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        return chunks;
    }

    void expectMatchesCurtain(const std::map<int, quint16> &values, int start, int count)
    {
        // The count is checked first since at() throws for a missing key, as it would for the
        // empty map of an unanswered poll.
        ASSERT_EQ(static_cast<int>(values.size()), count);
        for (int a = start; a < start + count; ++a)
            EXPECT_EQ(values.at(a), curtain.reg(a)) << "register 0x" << std::hex << a;
    }

    // The server holds a pointer to the curtain. Members are destroyed in reverse order, so the
    // curtain must stay declared before the server to outlive it.
    sim::Curtain curtain;
    sim::PtyServer server{&curtain};
};

TEST_F(PtyServerTest, MbpollReadsTheBlocks)
{
    requireMbpoll();
    expectMatchesCurtain(readWithMbpoll(QStringLiteral("4"), 0x3000, 56), 0x3000, 56);
    expectMatchesCurtain(readWithMbpoll(QStringLiteral("3"), 0x4000, 44), 0x4000, 44);
    expectMatchesCurtain(readWithMbpoll(QStringLiteral("3"), 0x4300, 7), 0x4300, 7);
    EXPECT_EQ(readWithMbpoll(QStringLiteral("3"), 0x4100, 1).at(0x4100), 404); // FBB of the scene
}

TEST_F(PtyServerTest, MbpollWritesRegisters)
{
    requireMbpoll();
    QString output;
    EXPECT_EQ(mbpoll({QStringLiteral("-a"), QStringLiteral("65"), QStringLiteral("-t"), QStringLiteral("4"),
                      QStringLiteral("-r"), QString::number(0x3003)},
                     &output, {QStringLiteral("2818"), QStringLiteral("0"), QStringLiteral("0")}),
              0)
        << output.toStdString();
    EXPECT_EQ(curtain.registers().values(0x3003, 3), (QList<quint16>{0x0B02, 0, 0}));
    EXPECT_EQ(curtain.reg(0x400D), 4 * 210); // the new second measurement, OD
}

// The curtain hears nothing sent at another rate, so a master at the wrong
// rate times out, and one at the right rate after a move is answered.
TEST_F(PtyServerTest, FollowsTheLineRate)
{
    requireMbpoll();
    EXPECT_TRUE(readWithMbpoll(QStringLiteral("4"), 0x3100, 1, 65, 9600).empty());

    curtain.receive(simtest::writeRequest(65, 0x3100, {0x0021, 0x0002})); // address 33, 38400
    curtain.completeLineMove();
    EXPECT_EQ(readWithMbpoll(QStringLiteral("4"), 0x3100, 2, 33, 38400).at(0x3101), 0x0002);
}

// The program's own serial kit sits on QSerialPort: the reply reaches it
// paced, in several chunks, and a port opened at another rate hears nothing.
TEST_F(PtyServerTest, QSerialPortReceivesPacedChunks)
{
    const QByteArray request = simtest::readRequest(65, 0x03, 0x3000, 56);
    const QList<QByteArray> chunks = exchange(server.slavePath(), 19200, request);
    const QByteArray reply = chunks.join();
    ASSERT_EQ(reply.size(), 117);
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
    EXPECT_EQ(simtest::replyRegisters(reply), curtain.registers().values(0x3000, 56));
    EXPECT_GE(chunks.size(), 3);

    EXPECT_TRUE(exchange(server.slavePath(), 9600, request).isEmpty());
}

// The line's faults reach a real serial port on the pseudo-terminal too:
// the echo of the request first, then the reply, in one chunk when the
// adapter's latency timer holds them.
TEST_F(PtyServerTest, EchoAndLatencyTimerReachTheSerialPort)
{
    const QByteArray request = simtest::readRequest(65, 0x03, 0x3100, 1);
    curtain.faults().echo = true;
    curtain.faults().adapterLatencyMs = 50;
    const QList<QByteArray> chunks = exchange(server.slavePath(), 19200, request);
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_TRUE(chunks.first().startsWith(request));
    const QByteArray reply = chunks.first().mid(request.size());
    EXPECT_EQ(reply.size(), 7);
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
}

// The adapter is pulled: the open port hangs up and its device goes; a new
// one comes under another path, the link points to it, and it answers.
TEST_F(PtyServerTest, ReplugHangsUpTheOldTerminalAndServesANewOne)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("tty"));
    const QString oldPath = server.slavePath();
    const int held = ::open(QFile::encodeName(oldPath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    QString newPath;
    QEventLoop loop;
    QObject::connect(&server, &sim::PtyServer::replugged, [&](const QString &path) {
        newPath = path;
        loop.quit();
    });

    ASSERT_TRUE(server.replug(100, link)) << server.errorString().toStdString();
    pollfd hangUp{held, POLLIN, 0};
    EXPECT_EQ(::poll(&hangUp, 1, 1000), 1);
    EXPECT_TRUE(hangUp.revents & POLLHUP);
    EXPECT_FALSE(QFile::exists(oldPath));
    EXPECT_FALSE(server.isRunning()) << "gone for a moment";
    ::close(held);

    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_FALSE(newPath.isEmpty());
    EXPECT_NE(newPath, oldPath);
    EXPECT_EQ(QFile::symLinkTarget(link), newPath);
    const QByteArray reply = exchange(link, 19200, simtest::readRequest(65, 0x03, 0x3100, 1)).join();
    EXPECT_EQ(reply.size(), 7);
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
    server.stop();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST_F(PtyServerTest, LinkReplacesOnlyASimulatorsLink)
{
    QTemporaryDir dir;
    const QString foreign = dir.filePath(QStringLiteral("foreign"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    // An ordinary file must survive: createLink fails, and the empty link target shows that the
    // path has not become a link.
    EXPECT_FALSE(server.createLink(foreign));
    EXPECT_EQ(QFile::symLinkTarget(foreign), QString());

    const QString otherLink = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QFile::link(foreign, otherLink));
    // A link is also left alone when it points to an ordinary file.
    EXPECT_FALSE(server.createLink(otherLink));
    EXPECT_EQ(QFile::symLinkTarget(otherLink), foreign);

    const QString stale = dir.filePath(QStringLiteral("tty"));
    // This target is a pseudo-terminal path, as an earlier simulator run would leave behind, so
    // the link may be replaced. Stopping the server removes the new link again.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/pts/999"), stale));
    EXPECT_TRUE(server.createLink(stale)) << server.errorString().toStdString();
    EXPECT_EQ(QFile::symLinkTarget(stale), server.slavePath());
    server.stop();
    EXPECT_FALSE(QFileInfo(stale).isSymLink());
}

} // namespace

#endif // Q_OS_WIN
