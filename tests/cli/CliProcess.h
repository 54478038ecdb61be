#pragma once

// kestra-cli and kestra-sim as the user runs them: two processes, the
// simulator on a pseudo-terminal or on a loopback TCP port, the command line
// tool in a fresh program folder of its own (--home), so that its ComSet.ini
// and daily log are the test's.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace clitest {

inline QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "test_cli";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

inline QString buildDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/.."); }
inline QString cliProgram() { return buildDir() + QStringLiteral("/kestra-cli"); }
inline QString simProgram() { return buildDir() + QStringLiteral("/sim/kestra-sim"); }

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// A running kestra-sim; ended when the object goes.
class Simulator {
public:
    // Starts it with the arguments; the port it serves is its first line.
    bool start(const QStringList &args)
    {
        m_process.start(simProgram(), args);
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(5000))
            return false;
        port = QString::fromUtf8(m_process.readLine()).trimmed();
        return !port.isEmpty();
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    ~Simulator()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }

    QString port;

private:
    QProcess m_process;
};

class CliFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        if (!QFileInfo(cliProgram()).isExecutable() || !QFileInfo(simProgram()).isExecutable())
            GTEST_SKIP() << "kestra-cli or kestra-sim is not built";
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Setting/Log")));
    }

    // The system's environment with the locale `locale`. "C" names no
    // language, so kestra-cli speaks its own Chinese whatever language the
    // machine running the tests has.
    static QProcessEnvironment environment(const QString &locale = QStringLiteral("C"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        return env;
    }

    // Runs kestra-cli in the test's program folder; a short engine tick
    // keeps the run short (every count of the engine is in ticks).
    Result cli(QStringList args, int tickMs = 2, const QProcessEnvironment &environment = CliFixture::environment())
    {
        args << QStringLiteral("--home") << home.path();
        if (tickMs > 0)
            args << QStringLiteral("--tick-ms") << QString::number(tickMs);
        return run(args, environment, workingFolder, limitMs);
    }

    static Result run(const QStringList &args, const QProcessEnvironment &environment = CliFixture::environment(),
                      const QString &folder = {}, int limitMs = 60000)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.start(cliProgram(), args);
        Result result;
        if (!process.waitForFinished(limitMs)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QString settingFile(const QString &name) const { return home.path() + QStringLiteral("/Setting/") + name; }

    QTemporaryDir home;
    // Where cli() runs kestra-cli (empty: the test's own folder), and how
    // long it may take before it counts as hanging.
    QString workingFolder;
    int limitMs = 60000;
};

} // namespace clitest
