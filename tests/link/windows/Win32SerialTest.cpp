// The Windows serial line and port list, on what every Windows (and Wine)
// has: the pure pieces (device names, line settings, error mapping, the
// order of the registry's ports, the adapter's text), the registry lister
// and its change notice on a key of the test's own, and the backend's reads,
// writes, purge, close and failures over a named pipe in place of a COM
// port (a pipe has no line settings: the kit's warning text is all that
// differs). A real COM port is reached by the end-to-end run.

#include "link/CSerialPort.h"
#include "link/windows/PortAdapters.h"
#include "link/windows/RegistryKeyWatch.h"
#include "link/windows/RegistryPortLister.h"
#include "link/windows/Win32SerialBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using serial::RegistryPortLister;
using serial::SerialBackend;
using serial::Win32SerialBackend;

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "test_link";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// Runs the event loop until `done` holds or the time is up.
bool waitFor(const std::function<bool()> &done, int ms = 3000)
{
    application();
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Runs the event loop for a while, for what must not happen.
void settle(int ms = 200)
{
    waitFor([] { return false; }, ms);
}

// --- pure pieces -----------------------------------------------------------

TEST(Win32SerialBackend, NamesTheDeviceSoThatEveryComNumberOpens)
{
    const struct {
        const char *name;
        const char *device;
    } cases[] = {
        {"COM3", "\\\\.\\COM3"},
        {"COM12", "\\\\.\\COM12"},
        {"com7", "\\\\.\\com7"},
        {"\\\\.\\COM3", "\\\\.\\COM3"},
        {"\\\\.\\pipe\\kestra", "\\\\.\\pipe\\kestra"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Win32SerialBackend::devicePath(QString::fromLatin1(c.name)), QString::fromLatin1(c.device)) << c.name;
}

// The port's other settings (flow control, DTR, the special characters)
// stay as the port has them.
TEST(Win32SerialBackend, SetsEightDataBitsOneStopBitTheRateTheParityAndRts)
{
    const struct {
        char parity;
        BYTE expected;
    } parities[] = {{'n', NOPARITY}, {'o', ODDPARITY}, {'e', EVENPARITY}, {'m', MARKPARITY}, {'s', SPACEPARITY}};
    for (int baud : {9600, 19200, 38400}) {
        for (const auto &p : parities) {
            SCOPED_TRACE(testing::Message() << baud << " " << p.parity);
            DCB dcb{};
            dcb.DCBlength = sizeof dcb;
            dcb.BaudRate = CBR_4800;
            dcb.ByteSize = 7;
            dcb.StopBits = TWOSTOPBITS;
            dcb.Parity = p.expected == NOPARITY ? EVENPARITY : NOPARITY;
            dcb.fParity = p.expected == NOPARITY;
            dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
            dcb.fOutxCtsFlow = TRUE;
            dcb.fDtrControl = DTR_CONTROL_ENABLE;
            dcb.XonChar = 0x11;

            Win32SerialBackend::setLine(dcb, baud, p.parity);
            EXPECT_EQ(dcb.BaudRate, DWORD(baud));
            EXPECT_EQ(dcb.ByteSize, 8);
            EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
            EXPECT_EQ(dcb.Parity, p.expected);
            EXPECT_EQ(bool(dcb.fParity), p.expected != NOPARITY);
            EXPECT_EQ(dcb.fRtsControl, DWORD(RTS_CONTROL_ENABLE));
            EXPECT_TRUE(dcb.fBinary);
            EXPECT_TRUE(dcb.fOutxCtsFlow);
            EXPECT_EQ(dcb.fDtrControl, DWORD(DTR_CONTROL_ENABLE));
            EXPECT_EQ(dcb.XonChar, 0x11);
        }
    }
}

// No time limit at all: the one-byte read waits for its byte, the read of
// what is waiting is served at once, a block goes out whole.
TEST(Win32SerialBackend, ReadsAndWritesWithoutTimeLimits)
{
    const COMMTIMEOUTS t = Win32SerialBackend::lineTimeouts();
    EXPECT_EQ(t.ReadIntervalTimeout, 0u);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 0u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 0u);
}

TEST(Win32SerialBackend, TellsAMissingPortFromAHeldOneAndFromOtherFailures)
{
    const struct {
        DWORD error;
        SerialBackend::OpenResult result;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, SerialBackend::OpenResult::NotFound},
        {ERROR_PATH_NOT_FOUND, SerialBackend::OpenResult::NotFound},
        {ERROR_ACCESS_DENIED, SerialBackend::OpenResult::AccessDenied},
        {ERROR_SHARING_VIOLATION, SerialBackend::OpenResult::OtherError},
        {ERROR_GEN_FAILURE, SerialBackend::OpenResult::OtherError},
        {ERROR_INVALID_NAME, SerialBackend::OpenResult::OtherError},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Win32SerialBackend::openResult(c.error), c.result) << c.error;
}

TEST(Win32SerialBackend, AGoneDeviceIsALostResourceAndARefusalIsAccessDenied)
{
    using Fatal = SerialBackend::Fatal;
    const struct {
        DWORD error;
        Fatal fatal;
    } cases[] = {
        {ERROR_ACCESS_DENIED, Fatal::AccessDenied},
        {ERROR_BAD_COMMAND, Fatal::ResourceLost},
        {ERROR_DEVICE_REMOVED, Fatal::ResourceLost},
        {ERROR_OPERATION_ABORTED, Fatal::ResourceLost},
        {ERROR_DEVICE_NOT_CONNECTED, Fatal::ResourceLost},
        {ERROR_GEN_FAILURE, Fatal::ReadFailed},
        {ERROR_BROKEN_PIPE, Fatal::ReadFailed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Win32SerialBackend::fatalFor(c.error, Fatal::ReadFailed), c.fatal) << c.error;
    EXPECT_EQ(Win32SerialBackend::fatalFor(ERROR_GEN_FAILURE, Fatal::WriteFailed), Fatal::WriteFailed);
    EXPECT_EQ(Win32SerialBackend::fatalFor(ERROR_BAD_COMMAND, Fatal::WriteFailed), Fatal::ResourceLost);
}

// The kit's "Application Error" box carries the system's own words.
TEST(Win32SerialBackend, ErrorTextsAreTheSystemsOwnOnOneLine)
{
    const QString denied = Win32SerialBackend::systemErrorText(ERROR_ACCESS_DENIED);
    const QString missing = Win32SerialBackend::systemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(denied.isEmpty());
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_NE(denied, missing);
    EXPECT_FALSE(denied.contains(QLatin1Char('\n')));
    EXPECT_FALSE(denied.endsWith(QLatin1Char(' ')));
}

TEST(Win32SerialBackend, AMissingPortIsNotFoundAndNamedByTheSystem)
{
    Win32SerialBackend backend;
    EXPECT_EQ(backend.open(QStringLiteral("COM219"), 19200, 'n'), SerialBackend::OpenResult::NotFound);
    EXPECT_FALSE(backend.isOpen());
    EXPECT_EQ(backend.errorText(), Win32SerialBackend::systemErrorText(ERROR_FILE_NOT_FOUND));
    backend.close(); // allowed when nothing is open
}

TEST(RegistryPortLister, ListsThePortsByNumberEachOnce)
{
    EXPECT_EQ(RegistryPortLister::ordered({"COM10", "COM3", "com4", "COM1", "COM3", "", "CNCA0", "COM2", "COM003"}),
              (QStringList{"CNCA0", "COM1", "COM2", "COM3", "COM003", "com4", "COM10"}));
    EXPECT_EQ(RegistryPortLister::ordered({}), QStringList{});
}

TEST(PortAdapters, TheAdaptersTextLeavesOutWhatThePortNameAlreadySays)
{
    const struct {
        const char *port, *friendly, *maker, *instance, *text, *serialNumber;
    } cases[] = {
        {"COM3", "USB Serial Port (COM3)", "FTDI", "FTDIBUS\\VID_0403+PID_6001+A10K3XYZA\\0000",
         "USB Serial Port, FTDI, 0403:6001", "A10K3XYZ"},
        {"COM4", "USB Serial Device (COM4)", "Microsoft", "USB\\VID_2341&PID_0043\\85736323838351F0A1C1",
         "USB Serial Device, Microsoft, 2341:0043", "85736323838351F0A1C1"},
        {"COM12", "USB-SERIAL CH340 (COM12)", "wch.cn", "USB\\VID_1A86&PID_7523\\5&1A2B3C4D&0&2",
         "USB-SERIAL CH340, wch.cn, 1a86:7523", ""},
        {"COM1", "Communications Port (COM1)", "(Standard port types)", "ACPI\\PNP0501\\0",
         "Communications Port, (Standard port types)", ""},
        {"COM5", "Prolific USB-to-Serial Comm Port (COM5)", "Prolific", "USB\\VID_067B&PID_2303\\6&2F0E&0&1",
         "Prolific USB-to-Serial Comm Port, 067b:2303", ""},
        {"COM9", "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        const serial::PortDescription d =
            serial::describeAdapter(QString::fromLatin1(c.port), QString::fromLatin1(c.friendly),
                                    QString::fromLatin1(c.maker), QString::fromLatin1(c.instance));
        EXPECT_EQ(d.byId, QString::fromLatin1(c.instance)) << c.port;
        EXPECT_EQ(d.adapter, QString::fromLatin1(c.text)) << c.port;
        EXPECT_EQ(d.serialNumber, QString::fromLatin1(c.serialNumber)) << c.port;
    }
}

// --- the registry lister and its notice, on a key of the test's own --------

class RegistryKey {
public:
    RegistryKey()
        : parent(QStringLiteral("Software\\KESTRA-tests\\ports-%1").arg(GetCurrentProcessId()))
        , path(parent + QStringLiteral("\\SERIALCOMM"))
    {
        remove();
    }
    ~RegistryKey()
    {
        remove();
        RegDeleteKeyW(HKEY_CURRENT_USER, wide(parent));
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KESTRA-tests");
    }

    void set(const QString &name, const QString &port)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wide(path), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, wide(name), 0, REG_SZ, reinterpret_cast<const BYTE *>(port.utf16()),
                                 DWORD((port.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void unset(const QString &name)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, wide(path), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegDeleteValueW(key, wide(name)), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void remove() { RegDeleteKeyW(HKEY_CURRENT_USER, wide(path)); }
    void makeParent()
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wide(parent), 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    const QString parent;
    const QString path;

private:
    static const wchar_t *wide(const QString &text) { return reinterpret_cast<const wchar_t *>(text.utf16()); }
};

TEST(RegistryPortLister, ListsTheValuesOfItsKeyAndListsAgainOnlyWhenTheyChanged)
{
    RegistryKey key;
    RegistryPortLister lister(HKEY_CURRENT_USER, key.path);
    EXPECT_TRUE(lister.mayHaveChanged());
    EXPECT_EQ(lister.list(), QStringList{}); // no key: no ports
    EXPECT_FALSE(lister.mayHaveChanged());

    key.set(QStringLiteral("\\Device\\Serial1"), QStringLiteral("COM10"));
    key.set(QStringLiteral("\\Device\\VCP0"), QStringLiteral("COM3"));
    key.set(QStringLiteral("\\Device\\Serial0"), QStringLiteral("COM1"));
    EXPECT_TRUE(lister.mayHaveChanged());
    EXPECT_EQ(lister.list(), (QStringList{"COM1", "COM3", "COM10"}));
    EXPECT_FALSE(lister.mayHaveChanged());

    key.set(QStringLiteral("\\Device\\VCP0"), QStringLiteral("COM3")); // written again, the same
    EXPECT_FALSE(lister.mayHaveChanged());

    key.unset(QStringLiteral("\\Device\\VCP0"));
    EXPECT_TRUE(lister.mayHaveChanged());
    EXPECT_EQ(lister.list(), (QStringList{"COM1", "COM10"}));
}

TEST(RegistryPortLister, TheSystemsOwnKeyCanBeRead)
{
    RegistryPortLister lister;
    const QStringList ports = lister.list();
    EXPECT_EQ(ports, RegistryPortLister::ordered(ports));
    EXPECT_FALSE(lister.mayHaveChanged());
}

// Devices plugged in and out change the key; the notice comes without any
// polling, again after every change, also when the key is made only after
// the watch began (with the first port) or goes again.
TEST(RegistryKeyWatch, NoticesEveryChangeOfThePortList)
{
    RegistryKey key;
    key.makeParent(); // the key itself is not there yet
    int notices = 0;
    RegistryPortLister lister(HKEY_CURRENT_USER, key.path);
    EXPECT_EQ(lister.list(), QStringList{});
    std::unique_ptr<QObject> watch = lister.watch([&] { ++notices; });
    ASSERT_TRUE(watch);
    ASSERT_TRUE(static_cast<serial::RegistryKeyWatch *>(watch.get())->isWatching());
    settle(100);
    EXPECT_EQ(notices, 0);

    const struct {
        const char *what;
        std::function<void()> change;
        QStringList ports;
    } steps[] = {
        {"the first port makes the key",
         [&] { key.set(QStringLiteral("\\Device\\Serial0"), QStringLiteral("COM1")); },
         {"COM1"}},
        {"a second port", [&] { key.set(QStringLiteral("\\Device\\VCP0"), QStringLiteral("COM7")); }, {"COM1", "COM7"}},
        {"a port goes", [&] { key.unset(QStringLiteral("\\Device\\Serial0")); }, {"COM7"}},
        {"the key goes", [&] { key.remove(); }, {}},
        {"the key comes back", [&] { key.set(QStringLiteral("\\Device\\VCP1"), QStringLiteral("COM4")); }, {"COM4"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        settle(50);
        const int before = notices;
        step.change();
        EXPECT_TRUE(waitFor([&] { return notices > before; }));
        EXPECT_TRUE(lister.mayHaveChanged());
        EXPECT_EQ(lister.list(), step.ports);
    }

    // Quiet while nothing changes: no notice comes by itself.
    settle(100);
    int before = notices;
    settle(300);
    EXPECT_EQ(notices, before);

    watch.reset();
    before = notices;
    key.set(QStringLiteral("\\Device\\VCP2"), QStringLiteral("COM6"));
    settle();
    EXPECT_EQ(notices, before);
}

// --- the backend's I/O, over a named pipe -------------------------------------

// The far end of the line: the server side of a named pipe, read and
// written synchronously by the test.
class FarEnd {
public:
    FarEnd()
    {
        static int count = 0;
        name = QStringLiteral("\\\\.\\pipe\\kestra-test-%1-%2").arg(GetCurrentProcessId()).arg(++count);
        pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t *>(name.utf16()), PIPE_ACCESS_DUPLEX,
                                PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    }
    ~FarEnd() { hangUp(); }

    // Takes the line's end once it has opened the pipe.
    void accept()
    {
        if (!ConnectNamedPipe(pipe, nullptr)) {
            ASSERT_EQ(GetLastError(), DWORD(ERROR_PIPE_CONNECTED));
        }
    }

    void send(const QByteArray &bytes)
    {
        DWORD done = 0;
        ASSERT_TRUE(WriteFile(pipe, bytes.constData(), DWORD(bytes.size()), &done, nullptr));
        ASSERT_EQ(done, DWORD(bytes.size()));
    }
    // Reads until `count` bytes have come, the event loop running meanwhile
    // (the line sends its next block when the last one is done).
    QByteArray receive(int count)
    {
        QByteArray bytes;
        waitFor([&] {
            DWORD waiting = 0;
            if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
                QByteArray part(int(std::min<DWORD>(waiting, DWORD(count - bytes.size()))), Qt::Uninitialized);
                DWORD done = 0;
                if (ReadFile(pipe, part.data(), DWORD(part.size()), &done, nullptr))
                    bytes.append(part.left(int(done)));
            }
            return bytes.size() >= count;
        });
        return bytes;
    }
    void hangUp()
    {
        if (pipe != INVALID_HANDLE_VALUE)
            CloseHandle(pipe);
        pipe = INVALID_HANDLE_VALUE;
    }

    QString name;
    HANDLE pipe = INVALID_HANDLE_VALUE;
};

class Win32LineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_NE(remote.pipe, INVALID_HANDLE_VALUE);
        backend.onChunk = [this](const QByteArray &chunk) {
            EXPECT_FALSE(chunk.isEmpty());
            chunks.append(chunk);
        };
        backend.onFatal = [this](SerialBackend::Fatal fatal) { fatals.append(fatal); };
        ASSERT_EQ(backend.open(remote.name, 19200, 'e'), SerialBackend::OpenResult::Ok);
        remote.accept();
        // A pipe has no line settings: what the kit would warn of.
        EXPECT_FALSE(backend.errorText().isEmpty());
        EXPECT_TRUE(backend.isOpen());
    }

    QByteArray received() const { return chunks.join(); }

    FarEnd remote;
    Win32SerialBackend backend;
    QList<QByteArray> chunks;
    QList<SerialBackend::Fatal> fatals;
};

TEST_F(Win32LineTest, DeliversEveryByteInOrderOnThisThread)
{
    remote.send(QByteArray("\x41\x03\x00", 3));
    ASSERT_TRUE(waitFor([&] { return received().size() == 3; }));
    remote.send(QByteArray("\x10\x20", 2));
    remote.send(QByteArray("\x30", 1));
    ASSERT_TRUE(waitFor([&] { return received().size() == 6; }));
    EXPECT_EQ(received(), QByteArray("\x41\x03\x00\x10\x20\x30", 6));
    EXPECT_TRUE(fatals.isEmpty());
}

TEST_F(Win32LineTest, SendsWholeBlocksInOrder)
{
    const QByteArray first("\x41\x03\x30\x00\x00\x38\x4a\x2c", 8);
    const QByteArray second(300, '\x5a');
    EXPECT_TRUE(backend.write(first));
    EXPECT_TRUE(backend.write(second));
    EXPECT_EQ(remote.receive(int(first.size() + second.size())), first + second);
    settle(100); // the completions are taken
    EXPECT_TRUE(backend.write(first));
    EXPECT_EQ(remote.receive(int(first.size())), first);
    EXPECT_TRUE(fatals.isEmpty());
}

// A byte that arrived before the purge but was not yet delivered is lost;
// what comes after the purge is delivered.
TEST_F(Win32LineTest, APurgeDropsWhatArrivedAndWasNotDelivered)
{
    remote.send(QByteArray("\x01", 1));
    Sleep(200); // the read completes; its notice waits for the event loop
    backend.purge();
    settle();
    EXPECT_TRUE(chunks.isEmpty());

    remote.send(QByteArray("\x02\x03", 2));
    ASSERT_TRUE(waitFor([&] { return received().size() == 2; }));
    EXPECT_EQ(received(), QByteArray("\x02\x03", 2));
}

// Closing with a read outstanding cancels it: nothing reaches the owner
// afterwards, and the backend opens again as new.
TEST_F(Win32LineTest, CloseCancelsWhatIsPendingAndOpensAgain)
{
    remote.send(QByteArray("\x07", 1));
    Sleep(100);
    backend.close();
    EXPECT_FALSE(backend.isOpen());
    settle();
    EXPECT_TRUE(chunks.isEmpty());
    EXPECT_TRUE(fatals.isEmpty());

    FarEnd second;
    ASSERT_EQ(backend.open(second.name, 9600, 'n'), SerialBackend::OpenResult::Ok);
    second.accept();
    second.send(QByteArray("\x08", 1));
    ASSERT_TRUE(waitFor([&] { return received() == QByteArray("\x08", 1); }));
}

// The far end goes away: the line is broken once, reported from the event
// loop, with the system's text; nothing is reported after a close.
TEST_F(Win32LineTest, ALostLineIsReportedOnceFromTheEventLoop)
{
    remote.hangUp();
    ASSERT_TRUE(waitFor([&] { return !fatals.isEmpty(); }));
    settle();
    ASSERT_EQ(fatals.size(), 1);
    EXPECT_EQ(fatals[0], SerialBackend::Fatal::ReadFailed); // a broken pipe: no device was removed
    EXPECT_EQ(backend.errorText(), Win32SerialBackend::systemErrorText(ERROR_BROKEN_PIPE));
    EXPECT_TRUE(backend.isOpen()); // the kit closes it

    FarEnd second;
    ASSERT_EQ(backend.open(second.name, 9600, 'n'), SerialBackend::OpenResult::Ok);
    second.accept();
    second.hangUp();
    Sleep(200);
    backend.close(); // before the report could come
    settle();
    EXPECT_EQ(fatals.size(), 1);
}

// The kit on the Windows line: its boxes name the port as the user chose it.
TEST(Win32SerialKit, AMissingComPortGivesTheKitsBox)
{
    CSerialPort port(std::make_unique<Win32SerialBackend>());
    QStringList boxes;
    port.onError = [&](const QString &caption, const QString &text) { boxes << caption + QLatin1Char('|') + text; };
    EXPECT_EQ(port.InitPort([](const std::uint8_t *, const RxChunkInfo &) {}, QStringLiteral("COM219"), 19200, 'n'), 0);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("COM InitPort Error|COM219 ERROR_FILE_NOT_FOUND,Error Code:2")});
}

} // namespace
