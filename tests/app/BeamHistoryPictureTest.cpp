/*
 * Writes one simulated recording to a temporary folder, has the window program and the
 * command-line tool each draw it to a PNG, and compares the two pictures pixel by pixel. Both
 * programs run as separate processes, one after the other, and each must exit with 0 before the
 * pictures are loaded.
 */
#include "KestraProgram.h"
#include "support/RecordingBytes.h"
#include "support/SimulatedRecording.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives the exit code, or -1 for a program that did not start, crashed or ran past 120 seconds, so
// comparing with 0 covers all of these.
int runProgram(const QString &program, const QStringList &args, const QString &folder)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the window program draw on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// The beam history's picture of a recording is one drawing: the window's
// export (视图 → 光束历史) and kestra-cli replay --picture give the same
// pixels, a row a sample and a column a beam.
TEST(BeamHistoryPicture, TheWindowAndKestraCliDrawTheSamePicture)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString recording = home.filePath(QStringLiteral("passing.krec"));
    const SimulatedRecording recorded = simulatedRecording(21, 30);
    {
        // The inner scope closes the file, which flushes the buffered bytes before another process
        // reads them.
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(recordingBytes(recorded.header, recorded.records));
    }
    // Run from a copy, the program has the temporary folder as its own folder, not the build's.
    const QString kestra = home.filePath(QFileInfo(kestraProgram()).fileName());
    ASSERT_TRUE(QFile::copy(kestraProgram(), kestra));
    const QString fromWindow = home.filePath(QStringLiteral("window.png"));
    const QString fromCli = home.filePath(QStringLiteral("cli.png"));
    // The steps run in order; without the final quit the window would stay open until the time
    // limit and give -1.
    ASSERT_EQ(runProgram(kestra,
                         {"--demo", "--script",
                          QStringLiteral("history-open:%1;history-export:%2;quit").arg(recording, fromWindow)},
                         home.path()),
              0);
    ASSERT_EQ(runProgram(QStringLiteral(KESTRA_BINARY_DIR "/kestra-cli"),
                         {"--home", home.path(), "replay", recording, "--picture", fromCli}, home.path()),
              0);

    const QImage window(fromWindow);
    const QImage cli(fromCli);
    // Stops here if the picture failed to load: a null image is 0 by 0, and two null images would
    // compare equal. The width is 96 beams, the height 600 samples.
    ASSERT_EQ(cli.size(), QSize(96, 600));
    // QImage's comparison also looks at the format, and the two PNGs may load in different ones.
    EXPECT_EQ(window.convertToFormat(QImage::Format_RGB32), cli.convertToFormat(QImage::Format_RGB32));
}
