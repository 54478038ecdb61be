#include "link/MbapFrame.h"
#include "link/ModbusRequest.h"
#include "pages/config/_2SystemConfig.h"
#include "pages/config/_3AnalogConfig.h"
#include "pages/config/_4DiscreteConfig.h"
#include "pages/config/_5CommConfig.h"
#include "pages/measurement/MeasurementIds.h"
#include "record/RecordingReader.h"
#include "record/ReplayLine.h"
#include "record/ReplayPlayer.h"
#include "support/OffscreenApplication.h"
#include "support/RecordedSession.h"
#include "support/RecordingBytes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace record;

namespace {

QByteArray readRequest(int address, int function, int start, int count)
{
    return modbus::Request::read(address, function, start, count).frame;
}

QByteArray readReply(int address, int function, std::initializer_list<std::uint16_t> values)
{
    QByteArray reply;
    reply.append(char(address));
    reply.append(char(function));
    reply.append(char(2 * values.size()));
    for (std::uint16_t v : values) {
        reply.append(char(v >> 8));
        reply.append(char(v & 0xFF));
    }
    modbus::appendCrc(reply);
    return reply;
}

// The first register of a reply.
int firstValue(const std::optional<ReplayPlayer::Answer> &answer)
{
    if (!answer || answer->chunks.empty())
        return -1;
    QByteArray reply;
    for (const auto &chunk : answer->chunks)
        reply += chunk.bytes;
    return std::uint8_t(reply[3]) << 8 | std::uint8_t(reply[4]);
}

// A line that polls 0x4000 every 100 ms; the reply's first register is the
// time it was sent (0, 100, 200 ...), and the one at 300 ms was not answered.
ReadRecording polling()
{
    RecordingHeader header;
    header.address = 65;
    header.startedMs = 1'000'000;
    header.blocks = {{0x3100, {65, 1, 0}}};
    std::vector<Record> records;
    for (std::uint32_t ms = 0; ms <= 500; ms += 100) {
        records.push_back({ms, Direction::Sent, readRequest(65, 4, 0x4000, 1)});
        if (ms != 300)
            records.push_back({ms + 20, Direction::Received, readReply(65, 4, {std::uint16_t(ms)})});
    }
    return readRecording(header, records);
}

struct PlayerTest : ::testing::Test {
    std::int64_t clockMs = 0;
    ReplayPlayer player{polling(), [this] { return clockMs; }};
    const QByteArray poll = readRequest(65, 4, 0x4000, 1);
};

} // namespace

TEST_F(PlayerTest, AsFastAsPossibleEveryReplyComesOnceInOrderThenTheEndHoldsTheLast)
{
    player.setSpeed(ReplayPlayer::Speed::AsFastAsPossible);
    player.play();
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(firstValue(player.answer(poll)));
    EXPECT_EQ(got, (std::vector<int>{0, 100, 200, -1, 400, 500}));
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(player.wallMs(), 1'000'520);
    EXPECT_EQ(firstValue(player.answer(poll)), 500);
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.playing());
}

TEST_F(PlayerTest, TheClockMovesThePositionAtTheSpeedChosen)
{
    const struct {
        const char *what;
        std::function<void()> act;
        std::int64_t position;
        int value;
    } steps[] = {
        {"paused at the start", [] {}, 0, 0},
        {"1x for 250 ms", [&] { player.play(), clockMs += 250; }, 250, 200},
        {"the silence at 300 comes back", [&] { clockMs += 60; }, 310, -1},
        {"paused holds the last answered", [&] { player.pause(), clockMs += 5000; }, 310, 200},
        {"seek", [&] { player.seek(120); }, 120, 100},
        {"4x for 50 ms", [&] { player.setSpeed(ReplayPlayer::Speed::Fourfold), player.play(), clockMs += 50; }, 320,
         -1},
        {"the end", [&] { clockMs += 1000; }, 520, 500},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(player.positionMs(), step.position);
        EXPECT_EQ(firstValue(player.answer(poll)), step.value);
    }
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.playing());
}

// Reads the recording never made are answered from the header's blocks;
// the curtain answers at the address it is asked at.
TEST_F(PlayerTest, OtherReadsComeFromTheHeaderAndEveryReplyFromTheAddressAsked)
{
    const std::optional<ReplayPlayer::Answer> fromHeader = player.answer(readRequest(12, 3, 0x3101, 2));
    ASSERT_TRUE(fromHeader);
    EXPECT_EQ(fromHeader->chunks.at(0).bytes, readReply(12, 3, {1, 0}));
    EXPECT_FALSE(player.answer(readRequest(65, 3, 0x3000, 56))); // nowhere in the recording
    player.seek(100);
    const std::optional<ReplayPlayer::Answer> moved = player.answer(readRequest(12, 4, 0x4000, 1));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->chunks.at(0).bytes, readReply(12, 4, {100}));
}

TEST_F(PlayerTest, AReplayLineRefusesAWriteAndSendsNothing)
{
    offscreenApplication();
    ReplayLine line(std::make_unique<ReplayPlayer>(polling()));
    int chunks = 0;
    line.onChunk = [&](const QByteArray &) { ++chunks; };
    ASSERT_EQ(line.open(line.portName(), 19200, 'n'), serial::SerialBackend::OpenResult::Ok);
    const std::int32_t values[] = {1, 2};
    EXPECT_FALSE(line.write(modbus::Request::write(65, 0x3000, values, 2).frame));
    EXPECT_EQ(line.refusedWrites(), 1);
    EXPECT_FALSE(line.errorText().isEmpty());
    EXPECT_TRUE(line.write(poll));
    QElapsedTimer waited;
    waited.start();
    while (chunks == 0 && waited.elapsed() < 2000)
        QCoreApplication::processEvents();
    EXPECT_EQ(chunks, 1);
}

// A read paused at a damaged reply gets the last whole one instead: the
// engine would drop the damaged one and ask again, and the pages would
// wait for the time-out. Running, the damage comes back as it was.
TEST(PlayerHoldsTest, PausedTheLastWholeReplyIsHeld)
{
    const QByteArray poll = readRequest(65, 4, 0x4000, 1);
    QByteArray damaged = readReply(65, 4, {200});
    damaged[3] = char(damaged[3] ^ 0x10);
    RecordingHeader header;
    const std::vector<Record> records{
        {0, Direction::Sent, poll},   {10, Direction::Received, readReply(65, 4, {0})},
        {100, Direction::Sent, poll}, {110, Direction::Received, readReply(65, 4, {100})},
        {200, Direction::Sent, poll}, {210, Direction::Received, damaged},
        {300, Direction::Sent, poll}, {310, Direction::Received, readReply(65, 4, {300})},
    };
    std::int64_t clockMs = 0;
    ReplayPlayer player(readRecording(header, records), [&] { return clockMs; });
    player.seek(250);
    EXPECT_EQ(firstValue(player.answer(poll)), 100);
    player.play();
    const std::optional<ReplayPlayer::Answer> running = player.answer(poll);
    ASSERT_TRUE(running && running->chunks.size() == 1);
    EXPECT_EQ(running->chunks[0].bytes, damaged);
}

// As fast as possible from the start, a recording that holds its own
// connect (every block of the header read once, from the start) plays on
// after it: the replay's connect has been answered already. One begun
// later (the window records only while connected) plays from its start.
TEST(PlayerStartTest, AsFastAsPossibleTheRecordingsOwnConnectIsPassedOver)
{
    RecordingHeader header;
    header.blocks = {{0x3000, {1, 2}}, {0x3100, {65, 1, 0}}};
    const QByteArray settings = readRequest(65, 3, 0x3000, 2);
    const QByteArray serial = readRequest(65, 3, 0x3100, 3);
    const QByteArray poll = readRequest(65, 4, 0x4000, 1);
    auto exchange = [](std::uint32_t ms, const QByteArray &request, std::initializer_list<std::uint16_t> values) {
        const int function = std::uint8_t(request[1]);
        return std::vector<Record>{{ms, Direction::Sent, request},
                                   {ms + 5, Direction::Received, readReply(65, function, values)}};
    };
    const struct {
        const char *what;
        std::vector<std::vector<Record>> exchanges;
        int firstSample;
    } cases[] = {
        {"with its connect",
         {exchange(0, settings, {1, 2}), exchange(20, serial, {65, 1, 0}), exchange(40, poll, {7}),
          exchange(60, settings, {1, 2}), exchange(80, poll, {8}), exchange(100, poll, {9})},
         8},
        {"begun while connected", {exchange(0, settings, {1, 2}), exchange(20, poll, {7}), exchange(40, poll, {8})}, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Record> records;
        for (const std::vector<Record> &e : c.exchanges)
            records.insert(records.end(), e.begin(), e.end());
        ReplayPlayer player(readRecording(header, records));
        player.setSpeed(ReplayPlayer::Speed::AsFastAsPossible);
        player.play();
        EXPECT_EQ(firstValue(player.answer(settings)), 1);
        EXPECT_EQ(firstValue(player.answer(poll)), c.firstSample);
    }
}

// Replies too short to be frames, at another address than the recorded one
// (the header names another), through a gateway or on a serial line: they
// are answered as they came, at every speed, and nothing breaks.
TEST(PlayerShortRepliesTest, RepliesTooShortForAFrameComeAsTheyCame)
{
    const QByteArray rtuPoll = readRequest(12, 4, 0x4000, 2);
    const QByteArray mbapPoll = modbus::mbapFromRtu(rtuPoll, 1);
    const struct {
        const char *what;
        const char *port;
        QByteArray request;
        QByteArray reply;
    } cases[] = {
        {"serial, 3 bytes", "/dev/ttyUSB0", rtuPoll, QByteArray::fromHex("0c0404")},
        {"gateway, 3 bytes", "modbus-tcp://10.0.0.7:502", mbapPoll, QByteArray::fromHex("000100")},
        {"gateway, a header only", "modbus-tcp://10.0.0.7:502", mbapPoll, QByteArray::fromHex("00010000000b0c")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHeader header;
        header.portName = QString::fromLatin1(c.port);
        header.address = 65;
        ReplayPlayer player(readRecording(header, {{0, Direction::Sent, c.request},
                                                   {4, Direction::Received, c.reply.left(2)},
                                                   {5, Direction::Received, c.reply.mid(2)}}));
        EXPECT_FALSE(player.hasMeasurements());
        const QByteArray fromHeaderAddress = readRequest(65, 4, 0x4000, 2);
        for (ReplayPlayer::Speed speed : {ReplayPlayer::Speed::Normal, ReplayPlayer::Speed::AsFastAsPossible}) {
            player.setSpeed(speed);
            player.pause();
            player.seek(0);
            const std::optional<ReplayPlayer::Answer> paused = player.answer(fromHeaderAddress);
            ASSERT_TRUE(paused);
            QByteArray joined;
            for (const auto &chunk : paused->chunks)
                joined += chunk.bytes;
            EXPECT_EQ(joined.size(), c.reply.size());
            player.play();
            player.answer(fromHeaderAddress);
        }
    }
}

namespace {

// A long recording: `count` polls of Block4000, 40 ms apart, each answered
// in three chunks with its own number (from `first` on), so that it spans
// many of the file's segments.
std::vector<Record> longPolling(int count, int first = 0)
{
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        const auto ms = std::uint32_t(40 * i);
        records.push_back({ms, Direction::Sent, readRequest(65, 4, 0x4000, 20)});
        std::vector<std::uint16_t> values(20, std::uint16_t(first + i));
        QByteArray reply;
        reply.append(char(65)).append(char(4)).append(char(40));
        for (std::uint16_t v : values)
            reply.append(char(v >> 8)).append(char(v & 0xFF));
        modbus::appendCrc(reply);
        records.push_back({ms + 3, Direction::Received, reply.left(10)});
        records.push_back({ms + 4, Direction::Received, reply.mid(10, 20)});
        records.push_back({ms + 5, Direction::Received, reply.mid(30)});
    }
    return records;
}

} // namespace

// The replay reads the file a segment at a time: every reply still comes
// once and in order as fast as possible, and any position, forwards or
// back, gets the reply sent there.
TEST(PlayerSegmentsTest, ALongRecordingPlaysInOrderAndEveryPositionAnswersItsReply)
{
    constexpr int kPolls = 8000;
    ReadRecording recording = readRecording({}, longPolling(kPolls));
    ASSERT_GT(recording.index.segments.size(), 8u);
    std::int64_t clockMs = 0;
    ReplayPlayer player(std::move(recording), [&] { return clockMs; });
    const QByteArray poll = readRequest(65, 4, 0x4000, 20);
    player.setSpeed(ReplayPlayer::Speed::AsFastAsPossible);
    player.play();
    int expected = 0;
    while (!player.finished()) {
        const int value = firstValue(player.answer(poll));
        if (player.finished())
            break;
        ASSERT_EQ(value, expected);
        ++expected;
    }
    EXPECT_EQ(expected, kPolls);
    player.setSpeed(ReplayPlayer::Speed::Normal);
    for (int poll40 : {3999, 17, 2500, 1, 3000, 800, 3998, 0}) {
        SCOPED_TRACE(poll40);
        player.pause();
        player.seek(40 * poll40 + 20);
        EXPECT_EQ(firstValue(player.answer(poll)), poll40);
        player.play();
        clockMs += 40;
        EXPECT_EQ(firstValue(player.answer(poll)), std::min(poll40 + 1, kPolls - 1));
    }
}

// A file changed while it is replayed (another recording written over it,
// of the same layout) is not read as if it were the same: the replay ends
// there, says so, and shows nothing of the other recording.
TEST(PlayerSegmentsTest, AFileChangedWhileReplayedEndsTheReplay)
{
    offscreenApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.krec"));
    const auto write = [&](const std::vector<Record> &records) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(recordingBytes({}, records));
    };
    write(longPolling(4000));
    ReplayPlayer player(RecordingReader::read(path));
    const QByteArray poll = readRequest(65, 4, 0x4000, 20);
    EXPECT_EQ(firstValue(player.answer(poll)), 0);
    write(longPolling(4000, 10000));
    player.seek(40 * 3000);
    EXPECT_LT(firstValue(player.answer(poll)), 10000);
    EXPECT_TRUE(player.fileFailed());
    EXPECT_TRUE(player.finished());
}

namespace {

// A session recorded from the simulated curtain (96 beams) in the program,
// then replayed in a second window that has no curtain at all.
class ReplayWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        offscreenApplication();
        file = dir.filePath(QStringLiteral("session.krec"));
        ASSERT_TRUE(recordSimulatedSession(dir.path(), file, 96, 300, &recorded));
        replay();
    }

    // The replay in a window of its own, connected.
    void replay()
    {
        ReadRecording recording = RecordingReader::read(file);
        ASSERT_EQ(recording.status, ReadRecording::Status::Complete) << recording.message.toStdString();
        auto line = std::make_unique<ReplayLine>(std::make_unique<ReplayPlayer>(std::move(recording)));
        replayLine = line.get();
        const QString port = line->portName();
        auto live = std::make_unique<sim::SimBackend>(&curtain);
        simLine = live.get();
        played = std::make_unique<SessionWindow>(ui, dir.path(), std::move(live), QStringLiteral("/dev/ttyS9"), port);
        played->line->setReplay(std::move(line));
        CKESTRADlg &dlg = *played->dlg;
        dlg.userClick(IDC_CONNECT);
        ASSERT_TRUE(
            tickUntil([&] { return dlg.state().connected == 1 && !dlg.state().busyConnect; }, [&] { replayTick(); }));
    }

    void replayTick()
    {
        played->dlg->OnTimer();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString file;
    SharedState recorded;
    tk::ScriptedUi ui;
    sim::Curtain curtain; // the window's live line, never opened
    sim::SimBackend *simLine = nullptr;
    std::unique_ptr<SessionWindow> played;
    ReplayLine *replayLine = nullptr;
};

} // namespace

TEST_F(ReplayWindowTest, TheReplayConnectsWithTheRecordedCurtainsBeamCountAndSamples)
{
    CKESTRADlg &dlg = *played->dlg;
    EXPECT_EQ(dlg.state().ChannelCount, 96);
    EXPECT_EQ(dlg.state().Block3000.DeviceImage, recorded.Block3000.DeviceImage);
    EXPECT_EQ(dlg.state().Block4300.DeviceImage, recorded.Block4300.DeviceImage);
    dlg.page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return dlg.state().busyLivePoll != 0; }, [&] { replayTick(); }));
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
}

// A replay's frames are its recording's, not traffic on a line: the daily
// log has the replay's connect, its sampling and its refused writes, and
// no frame.
TEST_F(ReplayWindowTest, TheDailyLogHasTheReplaysStepsButNoFrames)
{
    CKESTRADlg &dlg = *played->dlg;
    QStringList logged;
    dlg.log().onLine = [&](const QString &text) { logged << text; };
    dlg.userClick(IDC_CONNECT); // disconnected
    dlg.userClick(IDC_CONNECT);
    ASSERT_TRUE(
        tickUntil([&] { return dlg.state().connected == 1 && !dlg.state().busyConnect; }, [&] { replayTick(); }));
    dlg.page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return dlg.state().busyLivePoll != 0; }, [&] { replayTick(); }));
    for (int i = 0; i < 100; ++i)
        replayTick();
    dlg.page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return !dlg.state().busySampling; }, [&] { replayTick(); }));
    dlg.setCurrentPage(1);
    dlg.showCurrentPage();
    dlg.page(1).userClick(pages::_2SystemConfig::IDC_WRITE);
    dlg.log().onLine = nullptr;
    EXPECT_GT(dlg.state().RxFrameCount, 0);
    for (const char *said : {"开始连接光栅", "光栅连接成功", "开始自动读取测量数据", "回放中，不向光栅写入"})
        EXPECT_TRUE(logged.contains(QString::fromUtf8(said))) << said;
    for (const QString &line : logged)
        for (const char *frame : {"发送数据", "接收数据", "返回命令", "地址寄存器"})
            EXPECT_FALSE(line.contains(QString::fromUtf8(frame))) << line.toStdString();
}

// Every command that writes to a curtain is refused with one box and sends
// nothing, whatever page it is on.
TEST_F(ReplayWindowTest, AWriteDuringAReplayIsRefusedWithABoxAndNothingSent)
{
    CKESTRADlg &dlg = *played->dlg;
    const int writesBefore = int(simLine->writtenFrames().size());
    const struct {
        const char *what;
        int page;
        int button;
    } writes[] = {
        {"system", 1, pages::_2SystemConfig::IDC_WRITE},
        {"analog", 2, pages::_3AnalogConfig::IDC_WRITE},
        {"discrete", 3, pages::_4DiscreteConfig::IDC_WRITE},
        {"communication", 4, pages::_5CommConfig::IDC_WRITE},
        {"mask", 0, meas::IDC_APPLY_MASK},
        {"calibration", 0, meas::IDC_CALIBRATION},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.what);
        ui.boxes.clear();
        dlg.setCurrentPage(w.page);
        dlg.showCurrentPage();
        dlg.page(w.page).userClick(w.button);
        for (int i = 0; i < 200; ++i)
            replayTick();
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.back().text, QStringLiteral("正在回放录像，不能向光栅写入参数\r\n没有发送任何数据"));
        EXPECT_EQ(ui.boxes.back().caption, QStringLiteral("回放"));
    }
    EXPECT_EQ(replayLine->refusedWrites(), 0); // none even reached the line
    EXPECT_EQ(int(simLine->writtenFrames().size()), writesBefore);
}
