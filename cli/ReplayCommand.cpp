#include "cli/ReplayCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "cli/WatchCommand.h"
#include "record/RecordingReader.h"
#include "record/RecordingTexts.h"
#include "record/ReplayLine.h"
#include "setting/ComSetFile.h"
#include "toolkit/Translation.h"

#include <QTextStream>

namespace {

void say(const QString &text) { QTextStream(stderr) << "kestra-cli: " << tk::tr(text) << Qt::endl; }

// The panel is set as the line was recorded, so that the log and the
// address of every request are those of the recording.
CliOptions::Line recordedLine(const record::RecordingHeader &header)
{
    CliOptions::Line line;
    if (header.address >= 1 && header.address <= 247)
        line.address = header.address;
    for (int baud : ComSetFile::kBaudRates)
        if (std::uint32_t(baud) == header.baudRate)
            line.baudRate = baud;
    line.parityIndex = header.parity == 'o' ? 1 : header.parity == 'e' ? 2 : 0;
    return line;
}

} // namespace

int ReplayCommand::run(const CliOptions &options, const SettingLocation &setting)
{
    const QString path = options.arguments.value(0);
    record::ReadRecording recording = record::RecordingReader::read(path);
    if (!recording.playable()) {
        say(recording.message);
        return kExitUsage;
    }
    const QString damage = recording.message;
    if (!damage.isEmpty())
        say(damage);

    auto player = std::make_unique<record::ReplayPlayer>(std::move(recording));
    if (!player->hasMeasurements()) {
        say(record::texts::noMeasurements(path));
        return kExitUsage;
    }

    CliOptions o = options;
    o.port = record::ReplayLine::portNameFor(path);
    o.line = recordedLine(player->header());
    // The next read as soon as the line is free: as fast as the engine goes.
    if (!o.fastLiveRefresh)
        o.fastLiveRefresh = true;
    CliSession session(o, setting);
    player->setSpeed(record::ReplayPlayer::Speed::AsFastAsPossible);
    player->play();
    const record::ReplayPlayer &playing = *player;
    auto replay = std::make_unique<record::ReplayLine>(std::move(player));
    if (!session.start())
        return kExitNoAnswer;
    session.line().setReplay(std::move(replay));

    WatchCommand::Source source;
    source.now = [&playing] { return QDateTime::fromMSecsSinceEpoch(playing.wallMs()); };
    source.ended = [&playing] { return playing.finished(); };
    const int code = WatchCommand::run(session, source);
    // Said again at the end, where it is seen.
    if (!damage.isEmpty())
        say(damage);
    return code;
}
