#include "LoneSession.h"

#include "record/RecordingReader.h"
#include "record/ReplayLine.h"
#include "record/ReplayPlayer.h"

namespace {

constexpr int kMeasurementPage = 0;

class SessionRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("session.krec"));
    }

    // Samples on `lone` until `replies` live replies have been shown, and
    // stops the sampling again.
    static bool sample(LoneSession &lone, int replies)
    {
        PageSet &pages = lone.session->pages();
        pages.show(kMeasurementPage);
        pages.page1().onSamplingButton();
        int shown = 0;
        const std::int64_t before = lone.st().RxFrameCount;
        if (!lone.tickUntil([&] { return (shown = int(lone.st().RxFrameCount - before)) >= replies; }, 20000))
            return false;
        pages.page1().onSamplingButton();
        return lone.tickUntil([&] { return !lone.st().busySampling; });
    }

    QTemporaryDir dir;
    QString file;
};

// kestra-cli's way: held from before the connect, so that the file holds
// the connect too; its header is the line chosen and what the connect read.
// Replayed, the recording is the session's line: the same connect and
// sampling run on it, nothing reaches the live line, and none of its frames
// is logged as traffic.
TEST_F(SessionRecordingTest, ARecordingFromTheConnectReplaysAsTheSessionsLine)
{
    {
        LoneSession live(dir.filePath(QStringLiteral("live")));
        // Every record at time 0: the replay answers at once, on any tick.
        live.session->recorder().setClocks([] { return 0; }, [] { return 1'800'000'000'000; });
        live.session->recorder().hold();
        ASSERT_TRUE(live.connect());
        ASSERT_TRUE(live.session->recorder().start(file, {})) << live.session->recorder().message().toStdString();
        ASSERT_TRUE(sample(live, 10));
        live.session->recorder().stop();
        EXPECT_FALSE(live.session->recorder().recording());
        EXPECT_TRUE(live.ui.boxes.empty());
    }
    record::ReadRecording recording = record::RecordingReader::read(file);
    ASSERT_TRUE(recording.playable()) << recording.message.toStdString();
    EXPECT_EQ(recording.header.address, 65);
    EXPECT_EQ(recording.header.baudRate, 19200u);
    EXPECT_EQ(recording.header.parity, 'n');
    EXPECT_NE(recording.header.block(0x3000), nullptr);
    EXPECT_GT(recording.index.connectExchanges, 0);

    LoneSession replayed(dir.filePath(QStringLiteral("replayed")));
    replayed.choice().chooseAddressIndex(0); // the recording's address replaces it
    auto player = std::make_unique<record::ReplayPlayer>(std::move(recording));
    record::ReplayPlayer &playing = replayed.session->openReplay(std::move(player));
    EXPECT_EQ(replayed.session->replay(), &playing);
    EXPECT_EQ(replayed.choice().portName(), record::ReplayLine::portNameFor(file));
    EXPECT_EQ(replayed.choice().address(), 65);

    ASSERT_TRUE(replayed.connect());
    playing.setSpeed(record::ReplayPlayer::Speed::AsFastAsPossible);
    playing.play();
    ASSERT_TRUE(sample(replayed, 5));
    EXPECT_TRUE(replayed.line->writtenFrames().isEmpty());
    EXPECT_TRUE(replayed.logged(QStringLiteral("光栅连接成功")));
    for (const QString &line : replayed.logLines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("发送数据"))) << line.toStdString();

    replayed.session->disconnect();
    replayed.session->closeReplay();
    EXPECT_EQ(replayed.session->replay(), nullptr);
    // The port still names the replay, which is gone: it does not open.
    EXPECT_EQ(replayed.session->startConnect(), CurtainSession::ConnectStart::PortNotOpened);
}

// The window's way: once connected, the recording holds what follows.
TEST_F(SessionRecordingTest, ARecordingStartedOnceConnectedHoldsOnlyWhatFollows)
{
    LoneSession live(dir.path());
    ASSERT_TRUE(live.connect());
    const int framesBefore = int(live.line->writtenFrames().size());
    ASSERT_TRUE(live.session->recorder().start(file, {}));
    ASSERT_TRUE(sample(live, 4));
    live.session->recorder().stop();

    record::ReadRecording recording = record::RecordingReader::read(file);
    ASSERT_TRUE(recording.playable()) << recording.message.toStdString();
    EXPECT_EQ(recording.status, record::ReadRecording::Status::Complete);
    EXPECT_EQ(recording.index.connectExchanges, 0);
    EXPECT_EQ(recording.index.exchangeCount, int(live.line->writtenFrames().size()) - framesBefore);
}

TEST_F(SessionRecordingTest, AFileThatCannotBeMadeSaysWhyAndRecordsNothing)
{
    LoneSession live(dir.path());
    ASSERT_TRUE(live.connect());
    LineRecorder &recorder = live.session->recorder();
    EXPECT_FALSE(recorder.start(dir.filePath(QStringLiteral("missing/folder/x.krec")), {}));
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(recorder.message().isEmpty());
    ASSERT_TRUE(sample(live, 2)); // the line runs on, untapped
}

} // namespace
