/*
 * Turns the curtain's state and events into console text. describe() prints the line settings as
 * they stand at the call, while tellPassedObjects() only installs a callback, which the curtain's
 * later scans run.
 */
#include "sim/ConsoleReport.h"

#include "sim/Curtain.h"

#include <QDateTime>

#include <memory>

QString sim::ConsoleReport::hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

void sim::ConsoleReport::describe(const Curtain &curtain, const QString &where)
{
    const LineSettings line = curtain.line();
    const char *parity[] = {"none", "odd", "even"};
    QTextStream(stderr) << "kestra-sim: address " << line.address << ", " << line.baudRate << " baud, parity "
                        << parity[line.parity] << ", " << curtain.beamCount() << " beams" << where << Qt::endl;
}

void sim::ConsoleReport::tellPassedObjects(Curtain &curtain)
{
    if (!curtain.settings().passingObjects)
        return;
    // Held by shared pointer because std::function may copy the lambda: all copies then go on with
    // one count.
    auto told = std::make_shared<int>(0);
    curtain.onObjectPassed = [&curtain, told](const BeamScene::Passage &p) {
        // The curtain's clock runs with the wall clock from its start.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // With the curtain at 5000 ms, a scene time of 4600 comes out 400 ms before now.
        const auto wall = [&](qint64 sceneMs) {
            return QDateTime::fromMSecsSinceEpoch(now - (curtain.timeMs() - sceneMs))
                .toString(QStringLiteral("HH:mm:ss.zzz"));
        };
        QTextStream(stdout) << "object " << ++*told << " passed " << wall(p.fromMs) << " .. " << wall(p.untilMs)
                            << ", beams " << p.firstBeam + 1 << ".." << p.lastBeam + 1 << Qt::endl;
    };
}
