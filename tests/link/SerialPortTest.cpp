// The serial kit on a hand-made backend that records what is done to the
// line: opening, purging, sending, delivery of chunks and the kit's error
// reports (the texts of its boxes).

#include "link/CSerialPort.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using serial::SerialBackend;

// Nothing happens here by itself: a test calls arrive() or fail(), and these run the callbacks of
// the base class at once, in the same thread. What the port does in return can be read from calls
// straight afterwards.
class RecordingBackend : public SerialBackend {
public:
    QString present = QStringLiteral("ttyFAKE0");
    // Looked at only when the name matches; any other name gives NotFound first.
    OpenResult refusal = OpenResult::Ok; // what opening the present port gives
    // The open still succeeds with this set. The text left in errorText() is the only sign of the
    // refused setting.
    QString settingError;                // a line setting the device refused
    bool writeFails = false;
    QStringList calls;

    OpenResult open(const QString &portName, int baudRate, char parity) override
    {
        // Recorded before the checks, so a refused open shows up too. The parity is the one the
        // port passes on, after it has been normalised.
        calls << QStringLiteral("open %1 %2 %3").arg(portName).arg(baudRate).arg(QChar(parity));
        if (portName != present) {
            m_error = QStringLiteral("No such file or directory");
            return OpenResult::NotFound;
        }
        if (refusal != OpenResult::Ok) {
            m_error = QStringLiteral("Permission denied");
            return refusal;
        }
        m_open = true;
        // Replaces the text of an earlier failure. Were that left standing, a clean open would
        // look like one with a refused setting.
        m_error = settingError;
        return OpenResult::Ok;
    }
    void close() override
    {
        calls << QStringLiteral("close");
        m_open = false;
    }
    bool isOpen() const override { return m_open; }
    void purge() override { calls << QStringLiteral("purge"); }
    bool write(const QByteArray &block) override
    {
        // Recorded as hex, so that zero bytes show, and recorded even when the write is then
        // refused.
        calls << QStringLiteral("write ") + QString::fromLatin1(block.toHex());
        return !writeFails;
    }
    QString errorText() const override { return m_error; }

    // Delivers whether or not the line is open. Tests can thus send chunks before monitoring
    // starts or after closing and see that the port itself drops them.
    void arrive(const QByteArray &chunk) { onChunk(chunk); }
    void fail(Fatal fatal)
    {
        // The text must be in place before the callback runs, because the port's report may quote
        // it. m_open is left alone, so a test that finds the backend closed knows the port closed
        // it.
        m_error = QStringLiteral("Input/output error");
        onFatal(fatal);
    }

private:
    bool m_open = false;
    QString m_error;
};

// What the kit reported, as its boxes would show it.
struct KitReports {
    struct Box {
        QString caption;
        QString text;
    };
    std::vector<Box> boxes;
    void clear() { boxes.clear(); }
};

class SerialPortTest : public ::testing::Test {
protected:
    SerialPortTest()
    {
        auto owned = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the port becomes the owner. It stays good only as long
        // as port does.
        backend = owned.get();
        port = std::make_unique<CSerialPort>(std::move(owned));
        port->onError = [this](const QString &caption, const QString &text) {
            reports.boxes.push_back({caption, text});
        };
    }

    // Returns what InitPort returned, 1 or 0. With monitor false the port is left open but not yet
    // delivering, which lets a test act between the two steps.
    int open(const QString &name = QStringLiteral("ttyFAKE0"), char parity = 'n', bool monitor = true)
    {
        const int result = port->InitPort(
            [this](const std::uint8_t *bytes, const RxChunkInfo &info) {
                // Copies the chunk by its byte count, since the data may contain zero bytes and
                // the pointer is used only during the call.
                received.append(QByteArray(reinterpret_cast<const char *>(bytes), int(info.byteCount)));
            },
            name, 19200, parity);
        // Monitoring is started only on a port that did open.
        if (result && monitor)
            port->StartMonitoring();
        return result;
    }

    KitReports reports;
    RecordingBackend *backend = nullptr;
    std::unique_ptr<CSerialPort> port;
    QList<QByteArray> received;
};

} // namespace

// Windows names the system's error as its own boxes do; every other system
// gives its own text for the cause.
TEST_F(SerialPortTest, AMissingOrHeldPortGivesTheKitsBoxAndZero)
{
    // The expected texts follow the wording this build uses, so the same table holds on each
    // system.
    const bool windows = CSerialPort::kWording == CSerialPort::Wording::Windows;
    struct Case {
        const char *name;
        SerialBackend::OpenResult refusal;
        const char *box; // nullptr: no box of the kit's own
    } cases[] = {
        {"ttyNONE", SerialBackend::OpenResult::Ok,
         windows ? "ttyNONE ERROR_FILE_NOT_FOUND,Error Code:2" : "ttyNONE: No such file or directory"},
        {"ttyFAKE0", SerialBackend::OpenResult::AccessDenied,
         windows ? "ttyFAKE0 ERROR_ACCESS_DENIED,Error Code:5" : "ttyFAKE0: Permission denied"},
        {"ttyFAKE0", SerialBackend::OpenResult::OtherError, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // The ttyNONE row leaves this at Ok: its name alone makes the open fail.
        backend->refusal = c.refusal;
        EXPECT_EQ(open(QString::fromLatin1(c.name)), 0);
        EXPECT_FALSE(port->isOpen());
        // For a cause outside the two it names, the port shows no box, yet InitPort still gives 0
        // and the port stays closed.
        if (!c.box) {
            EXPECT_TRUE(reports.boxes.empty());
            continue;
        }
        ASSERT_EQ(reports.boxes.size(), 1u);
        EXPECT_EQ(reports.boxes[0].caption, QStringLiteral("COM InitPort Error"));
        EXPECT_EQ(reports.boxes[0].text, QString::fromLatin1(c.box));
    }

    // A failed open leaves the kit ready for the next one.
    backend->refusal = SerialBackend::OpenResult::Ok;
    // Comes after three failed opens on the same port object. The chunk then shows that the
    // receive callback was installed as well, not just the line opened.
    ASSERT_EQ(open(), 1);
    backend->arrive(QByteArray("\x41\x03", 2));
    EXPECT_EQ(received.size(), 1);
}

// Each wording, whichever system runs the test. A network serial server has
// no Windows error to name on either system: its cause follows its name.
TEST(SerialPortWording, WindowsNamesItsErrorsOtherSystemsGiveTheirCause)
{
    using W = CSerialPort::Wording;
    using R = SerialBackend::OpenResult;
    using Fatal = SerialBackend::Fatal;
    // For a network name both wordings give the same text. The system's text starts with host and
    // port; that part is dropped and the name as entered is put in front, even where the port
    // number in the system's text is a default that the name leaves out. An empty system text
    // falls back to "access denied" in the row that tries it.
    struct Case {
        W wording;
        const char *port;
        R result;
        const char *systemText;
        const char *text;
    } cases[] = {
        {W::Windows, "COM3", R::NotFound, "The system cannot find the file specified.",
         "COM3 ERROR_FILE_NOT_FOUND,Error Code:2"},
        {W::Windows, "COM3", R::AccessDenied, "Access is denied.", "COM3 ERROR_ACCESS_DENIED,Error Code:5"},
        {W::System, "/dev/ttyUSB0", R::NotFound, "No such file or directory",
         "/dev/ttyUSB0: No such file or directory"},
        {W::System, "/dev/ttyUSB0", R::AccessDenied, "Permission denied", "/dev/ttyUSB0: Permission denied"},
        {W::System, "/dev/ttyUSB0", R::AccessDenied, "", "/dev/ttyUSB0: access denied"},
        {W::Windows, "tcp://127.0.0.1:4001", R::NotFound, "127.0.0.1:4001: Connection refused",
         "tcp://127.0.0.1:4001: Connection refused"},
        {W::System, "tcp://127.0.0.1:4001", R::NotFound, "127.0.0.1:4001: Connection refused",
         "tcp://127.0.0.1:4001: Connection refused"},
        {W::System, "tcp://127.0.0.1:", R::NotFound, "tcp://127.0.0.1:: not a network port",
         "tcp://127.0.0.1:: not a network port"},
        {W::Windows, "modbus-tcp://127.0.0.1", R::NotFound, "127.0.0.1:502: Connection refused",
         "modbus-tcp://127.0.0.1: Connection refused"},
        {W::System, "modbus-tcp://[::1]:1502", R::NotFound, "::1:1502: Connection refused",
         "modbus-tcp://[::1]:1502: Connection refused"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The wording is passed in instead of taken from kWording, so both are tried on whichever
        // system runs the test.
        EXPECT_EQ(CSerialPort::openFailureText(QString::fromUtf8(c.port), c.result, QString::fromUtf8(c.systemText),
                                               c.wording),
                  QString::fromUtf8(c.text));
    }
    // The Windows wording ignores the system's text: the "x" appears nowhere in the result. The
    // other wording consists of the port's name and that text.
    EXPECT_EQ(CSerialPort::fatalText(QStringLiteral("COM3"), Fatal::ReadFailed, QStringLiteral("x"), W::Windows),
              QStringLiteral("COM3 ERROR_BAD_COMMAND，ReadFile() Error Code:22"));
    EXPECT_EQ(CSerialPort::fatalText(QStringLiteral("/dev/ttyUSB0"), Fatal::ReadFailed,
                                     QStringLiteral("Input/output error"), W::System),
              QStringLiteral("/dev/ttyUSB0: Input/output error"));
}

TEST_F(SerialPortTest, OpeningClosesWhatIsOpenSetsTheLineAndPurges)
{
    // The first open leaves the port open, and its calls are cleared, so the list below holds only
    // what the second open does.
    ASSERT_EQ(open(QStringLiteral("ttyFAKE0"), 'E'), 1);
    backend->calls.clear();
    ASSERT_EQ(open(QStringLiteral("ttyFAKE0"), 'x'), 1);

    // The order matters: the old line is closed before the new one is opened, and purging follows
    // the open. An unknown parity letter such as 'x' becomes 'n'. The two purges are the sum of
    // InitPort and StartMonitoring, as open() runs both.
    EXPECT_EQ(backend->calls, (QStringList{"close", "open ttyFAKE0 19200 n", "purge", "purge"}));
    EXPECT_EQ(CSerialPort::normalParity('E'), 'e');
    EXPECT_EQ(CSerialPort::normalParity('o'), 'o');
    EXPECT_EQ(CSerialPort::normalParity('M'), 'm');
    EXPECT_EQ(CSerialPort::normalParity('S'), 's');
    EXPECT_TRUE(reports.boxes.empty());
}

TEST_F(SerialPortTest, ARefusedLineSettingWarnsButTheOperationGoesOn)
{
    backend->settingError = QStringLiteral("Invalid argument");
    // The result is still 1: the warning box is shown, but the port counts as open.
    EXPECT_EQ(open(), 1);
    ASSERT_EQ(reports.boxes.size(), 1u);
    EXPECT_EQ(reports.boxes[0].caption, QStringLiteral("Application Error"));
    EXPECT_EQ(reports.boxes[0].text,
              QStringLiteral("WARNING:  SetCommState() Failed with the following error: \nInvalid argument\nPort: "
                             "ttyFAKE0\n"));
}

TEST_F(SerialPortTest, EachBlockGoesOutWholeAfterAPurge)
{
    const std::uint8_t a[] = {0x41, 0x03, 0x00}, b[] = {0x41, 0x04};
    // A refused write on a closed port leaves its reason in lastError(), the text the master
    // reports for a request it could not send.
    EXPECT_FALSE(port->WriteToPort(a, 3)) << "nothing is open: nothing happens";
    EXPECT_EQ(port->lastError(), QStringLiteral("port not open"));
    ASSERT_EQ(open(), 1);
    backend->calls.clear();
    EXPECT_TRUE(port->WriteToPort(a, 3));
    EXPECT_TRUE(port->WriteToPort(b, 2));
    // The purge belongs to each write, not to the opening, and a block reaches the backend in a
    // single call, not byte by byte.
    EXPECT_EQ(backend->calls, (QStringList{"purge", "write 410300", "purge", "write 4104"}));
}

TEST_F(SerialPortTest, ChunksReachTheOwnerInOrderWhileMonitoring)
{
    ASSERT_EQ(open(QStringLiteral("ttyFAKE0"), 'n', false), 1);
    // Arrives between opening and monitoring. It is dropped, not kept for later: the list at the
    // end does not start with it.
    backend->arrive(QByteArray("early"));
    port->StartMonitoring();
    // The length is given because the chunk holds a zero byte; without it the literal would end
    // after 0x41.
    backend->arrive(QByteArray("\x41\x00\x03", 3));
    backend->arrive(QByteArray("\x00", 1));
    backend->arrive(QByteArray("\x10\x20", 2));
    port->ClosePort();
    backend->arrive(QByteArray("late"));

    // Chunks are handed over as they came, neither joined nor split, and a lone zero byte is a
    // chunk too. Putting frames together is left to the receiver.
    EXPECT_EQ(received, (QList<QByteArray>{QByteArray("\x41\x00\x03", 3), QByteArray("\x00", 1), "\x10\x20"}));
}

TEST_F(SerialPortTest, ClosingWithNothingOpenDoesNothing)
{
    port->ClosePort();
    // Not even a close reaches the backend.
    EXPECT_TRUE(backend->calls.isEmpty());
    EXPECT_TRUE(reports.boxes.empty());
}

// A fatal line error releases the port at once and marks the link broken:
// nothing more is received or sent until the next InitPort.
TEST_F(SerialPortTest, AFatalLineErrorClosesAndBreaksTheLink)
{
    using Fatal = SerialBackend::Fatal;
    const bool windows = CSerialPort::kWording == CSerialPort::Wording::Windows;
    const char *cause = "ttyFAKE0: Input/output error";
    // Losing the device and losing access share the WaitCommEvent caption; only a failed read or
    // write has its own. On other systems the text is the same for all four and the caption alone
    // tells them apart.
    struct Case {
        Fatal fatal;
        const char *caption;
        const char *text;
    } cases[] = {
        {Fatal::ResourceLost, "COM WaitCommEvent Error",
         windows ? "ttyFAKE0 ERROR_BAD_COMMAND，WaitCommEvent() Error Code:22" : cause},
        {Fatal::AccessDenied, "COM WaitCommEvent Error",
         windows ? "ttyFAKE0 ERROR_ACCESS_DENIED，WaitCommEvent() Error Code:5" : cause},
        {Fatal::ReadFailed, "COM ReadFile Error",
         windows ? "ttyFAKE0 ERROR_BAD_COMMAND，ReadFile() Error Code:22" : cause},
        {Fatal::WriteFailed, "COM WriteFile Error",
         windows ? "ttyFAKE0 ERROR_BAD_COMMAND，WriteFile() Error Code:22" : cause},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        reports.clear();
        received.clear();
        ASSERT_EQ(open(), 1);
        backend->fail(c.fatal);
        // The second report falls on a link already marked broken and must add no box.
        backend->fail(c.fatal); // reported once

        ASSERT_EQ(reports.boxes.size(), 1u);
        EXPECT_EQ(reports.boxes[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(reports.boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_TRUE(port->isBroken());
        // The port closed the line on its own, without waiting for ClosePort.
        EXPECT_FALSE(backend->isOpen());
        backend->calls.clear();
        const std::uint8_t request[] = {0x41, 0x03};
        EXPECT_FALSE(port->WriteToPort(request, 2));
        backend->arrive("late");
        // Covers the write above as well: on a broken link it is refused before the purge, so the
        // backend sees no call at all.
        EXPECT_TRUE(backend->calls.isEmpty());
        EXPECT_TRUE(received.isEmpty());

        // ClosePort clears the broken mark even though the line is already closed. The next round
        // of the loop then opens the same port again.
        port->ClosePort();
        EXPECT_FALSE(port->isBroken());
    }
}

TEST_F(SerialPortTest, AWriteTheDeviceRefusesBreaksTheLink)
{
    ASSERT_EQ(open(), 1);
    // Here the backend only returns false from write() and does not call onFatal. The port must
    // treat that as a fatal write error by itself, with the same caption and the same broken link.
    backend->writeFails = true;
    const std::uint8_t request[] = {0x41, 0x03};
    EXPECT_FALSE(port->WriteToPort(request, 2));

    EXPECT_TRUE(port->isBroken());
    ASSERT_EQ(reports.boxes.size(), 1u);
    EXPECT_EQ(reports.boxes[0].caption, QStringLiteral("COM WriteFile Error"));
}
