/*
 * Tests how KESTRA.ini is read, written and applied. The first three tests call ProgramSettings
 * directly, on scratch folders or on the shipped resources, and check the encoding, the fallback
 * values and the defaults. The last one starts a whole window on a prepared program folder and
 * looks for the effect on its log files. A settings file has to be complete on disk before load()
 * or the window reads it.
 */
#include "setting/ProgramSettings.h"
#include "serial_fakes.h"
#include "setting/Gbk.h"
#include "setting/LogRetention.h"
#include "toolkit/ScriptedUi.h"
#include "window/CKESTRADlg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The type is 64-bit so that products are too: 4096 * kMB is 4294967296, which does not fit in 32
// bits.
constexpr qint64 kMB = 1024 * 1024;

// What the program ships and what it writes are the files docs/using.md
// describes: GBK text, every line ended by CR LF, the comments intact.
TEST(ProgramSettings, TheShippedFilesAreGbkWithCrLfAndStaySoOnceWritten)
{
    QTemporaryDir dir;
    for (const char *name : {"KESTRA.ini", "Contact.ini", "Calibration.ini"}) {
        SCOPED_TRACE(name);
        QFile shipped(QStringLiteral(KESTRA_SOURCE_DIR "/resources/setting/") + QLatin1String(name));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        // Bytes that are not valid GBK would not survive the trip to text and back, so equality
        // shows that the encoding is right.
        EXPECT_EQ(toGbk(fromGbk(bytes)), bytes);
        // Equal counts mean that each LF has a CR before it; a single bare LF would make the first
        // count larger.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        ASSERT_TRUE(QFile::copy(shipped.fileName(), dir.filePath(QLatin1String(name))));
    }
    // Both saves go to the same copy, so the second must also preserve what the first wrote; the
    // language is read back at the end.
    ASSERT_TRUE(ProgramSettings::saveLanguage(dir.path(), tk::Language::English).ok());
    ASSERT_TRUE(ProgramSettings::saveLiveRefresh(dir.path(), true).ok());
    QFile written(dir.filePath("KESTRA.ini"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // A Chinese word from the shipped file must still decode after both saves, which shows that
    // rewriting kept the existing text and its encoding.
    EXPECT_TRUE(fromGbk(bytes).contains(QStringLiteral("视图"))) << fromGbk(bytes).toStdString();
    EXPECT_EQ(ProgramSettings::load(dir.path()).language(), std::optional(tk::Language::English));
}

TEST(ProgramSettings, ReadsTheLogLimitsAndKeepsDefaultsForAnythingElse)
{
    struct Case {
        const char *name;
        QByteArray file; // null: no file
        int keepDays;
        qint64 maxFolderBytes;
    };
    // Each limit falls back separately: with KeepDays=3 alone, the folder limit stays at 500 MB,
    // and KeepDays=0 gives 30 while MaxFolderMB=-5 gives 500 MB.
    const Case cases[] = {
        {"no file", QByteArray(), 30, 500 * kMB},
        {"both set", "[Log]\r\nKeepDays=7\r\nMaxFolderMB=20\r\n", 7, 20 * kMB},
        {"names in any case", "[log]\r\nkeepdays = 3 \r\n", 3, 500 * kMB},
        {"zero and negative", "[Log]\r\nKeepDays=0\r\nMaxFolderMB=-5\r\n", 30, 500 * kMB},
        {"no number", "[Log]\r\nKeepDays=many\r\n", 30, 500 * kMB},
        {"above 2 GB", "[Log]\r\nMaxFolderMB=4096\r\n", 30, 4096 * kMB},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // A null array means that no file is made at all, which differs from an empty file.
        // Leaving this block destroys the QFile, which flushes and closes it before load() runs.
        if (!c.file.isNull()) {
            QFile file(dir.filePath("KESTRA.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        const LogLimits limits = ProgramSettings::load(dir.path()).logLimits();
        EXPECT_EQ(limits.keepDays, c.keepDays);
        EXPECT_EQ(limits.maxFolderBytes, c.maxFolderBytes);
    }
}

TEST(ProgramSettings, TheShippedFileHoldsTheDefaults)
{
    // Comparing with a default LogLimits ties the shipped file to the built-in values: changing
    // one without the other fails here.
    const LogLimits shipped = ProgramSettings::load(KESTRA_SOURCE_DIR "/resources/setting").logLimits();
    EXPECT_EQ(shipped.keepDays, LogLimits{}.keepDays);
    EXPECT_EQ(shipped.maxFolderBytes, LogLimits{}.maxFolderBytes);
    // No language: the first start follows the system's.
    EXPECT_EQ(ProgramSettings::load(KESTRA_SOURCE_DIR "/resources/setting").language(), std::nullopt);
}

// The window applies KESTRA.ini to its log at start: a log file two days
// old goes when the settings keep one day.
TEST(ProgramSettings, TheMainWindowAppliesThemToItsLog)
{
    QTemporaryDir exeDir;
    ASSERT_TRUE(QDir(exeDir.path()).mkpath("Setting/Log"));
    QFile settings(exeDir.filePath("Setting/KESTRA.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Log]\r\nKeepDays=1\r\n");
    settings.close();
    // The file is created now, so its timestamps are fresh and its name alone carries the old
    // date. Two days is past the one-day limit.
    const QString old = exeDir.filePath("Setting/Log/" + LogRetention::fileName(QDate::currentDate().addDays(-2)));
    QFile oldLog(old);
    ASSERT_TRUE(oldLog.open(QIODevice::WriteOnly));
    oldLog.close();

    tk::ScriptedUi ui;
    AppOptions options;
    options.exeDir = exeDir.path();
    options.backend = std::make_unique<NullBackend>();
    options.portLister = std::make_unique<FixedPortLister>(QStringList{"ttyS0"});
    CKESTRADlg dlg(ui, std::move(options));
    dlg.onInitDialog();
    EXPECT_FALSE(QFile::exists(old));
}

} // namespace
