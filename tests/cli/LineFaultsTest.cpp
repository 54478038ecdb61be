// Faults a user meets on a real line, as the line's own code meets them: a
// network serial server that never answers the connection.

#include "cli/CliProcess.h"
#include "link/TcpSerialBackend.h"

#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using namespace clitest;

namespace {

// A loopback server whose queue of connections is full and never taken: a
// further connection gets no answer at all, like a host that is not there.
class FullServer {
public:
    FullServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        for (int i = 0; i < 8; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(client, F_SETFL, O_NONBLOCK);
            ::connect(client, reinterpret_cast<sockaddr *>(&address), length);
            m_clients.push_back(client);
        }
        ::usleep(100 * 1000); // the handshakes that can complete have completed
    }
    ~FullServer()
    {
        for (int client : m_clients)
            ::close(client);
        ::close(m_listener);
    }
    quint16 port = 0;

private:
    int m_listener = -1;
    std::vector<int> m_clients;
};

} // namespace

// The connection is awaited with the event loop running: the window's
// timers fire meanwhile, and the open fails as a missing port once the wait
// is over.
TEST(TcpSerialBackend, AConnectionThatGetsNoAnswerLeavesTheEventLoopRunning)
{
    application();
    FullServer server;
    ASSERT_NE(server.port, 0);

    serial::TcpSerialBackend backend;
    backend.setConnectTimeoutMs(600);
    int timerRuns = 0;
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&] { ++timerRuns; });
    window.start(20);
    const auto result = backend.open(QStringLiteral("tcp://127.0.0.1:%1").arg(server.port), 19200, 'n');

    EXPECT_EQ(result, serial::SerialBackend::OpenResult::NotFound);
    EXPECT_GT(timerRuns, 5);
    EXPECT_TRUE(backend.errorText().startsWith(QStringLiteral("127.0.0.1:%1: ").arg(server.port)))
        << backend.errorText().toStdString();
    EXPECT_FALSE(backend.isOpen());
}
