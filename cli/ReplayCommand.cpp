#include "cli/ReplayCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "cli/WatchCommand.h"
#include "monitor/BeamHistoryPicture.h"
#include "monitor/Csv.h"
#include "monitor/ObjectCsv.h"
#include "monitor/RecordingSampler.h"
#include "record/RecordingReader.h"
#include "record/RecordingTexts.h"
#include "record/ReplayLine.h"
#include "session/LineChoice.h"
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
    if (LineChoice::baudIndexOf(int(header.baudRate)) >= 0)
        line.baudRate = int(header.baudRate);
    line.parityIndex = LineChoice::parityIndexOf(header.parity);
    return line;
}

void tell(const QString &text) { QTextStream(stderr) << "kestra-cli: " << text << Qt::endl; }

// --picture and --objects: the samples straight from the recording, the
// picture and the objects from them; what a damage left is drawn and said.
int drawAndCount(const CliOptions &options, record::ReadRecording recording)
{
    const QString damage = recording.message;
    const std::vector<monitor::BeamSample> samples = monitor::RecordingSampler::allOf(std::move(recording));
    if (!damage.isEmpty())
        say(damage);
    if (samples.empty()) {
        say(record::texts::noMeasurements(options.arguments.value(0)));
        return kExitUsage;
    }
    int code = kExitDone;
    if (!options.picturePath.isEmpty()) {
        const QImage picture = BeamHistoryPicture::draw(samples, BeamHistoryPicture::wholeOf(samples));
        if (!picture.save(options.picturePath, "PNG")) {
            tell(QStringLiteral("cannot write %1").arg(options.picturePath));
            code = kExitUsage;
        }
    }
    monitor::ObjectRule rule;
    rule.minBeams = options.objectMinBeams;
    rule.minGapSamples = options.objectGapSamples;
    rule.minGapMs = options.objectGapMs;
    const std::vector<monitor::FoundObject> objects = monitor::ObjectFinder::findAll(samples, rule);
    if (options.objectsPath == QLatin1String("-")) {
        QTextStream(stdout) << monitor::ObjectCsv::text(objects);
    } else if (!options.objectsPath.isEmpty() && !csv::save(options.objectsPath, monitor::ObjectCsv::text(objects))) {
        tell(QStringLiteral("cannot write %1").arg(options.objectsPath));
        code = kExitUsage;
    }
    tell(QStringLiteral("%1 samples, %2 objects").arg(samples.size()).arg(objects.size()));
    return code;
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
    if (!options.picturePath.isEmpty() || !options.objectsPath.isEmpty())
        return drawAndCount(options, std::move(recording));
    // Where a cut or damaged file broke off is said once, after the
    // samples, where it is seen.
    const QString damage = recording.message;
    auto player = std::make_unique<record::ReplayPlayer>(std::move(recording));
    if (!player->hasMeasurements()) {
        if (!damage.isEmpty())
            say(damage);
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
    if (!session.start())
        return kExitNoAnswer;
    record::ReplayPlayer &playing = session.curtain().openReplay(std::move(player));

    // The connect is answered as the recording began, paused; the samples
    // then come as fast as possible, each once.
    WatchCommand::Source source;
    source.now = [&playing] { return QDateTime::fromMSecsSinceEpoch(playing.wallMs()); };
    source.ended = [&playing] { return playing.finished(); };
    source.connected = [&playing] {
        playing.setSpeed(record::ReplayPlayer::Speed::AsFastAsPossible);
        playing.play();
    };
    int printed = 0;
    const int code = WatchCommand::run(session, source, &printed);
    if (!damage.isEmpty())
        say(damage);
    if (playing.fileFailed())
        say(record::texts::changedWhileReplayed(path));
    if (printed > 0)
        return code;
    say(record::texts::nothingReplayed(path));
    return kExitUsage;
}
