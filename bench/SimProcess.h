#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// kestra-sim as a process of its own: started with its options, it prints
// its pseudo-terminal's path first; stopped when it goes out of scope.
struct SimProcess {
    QProcess process;
    QString device;

    bool start(const QString &programDir, const QStringList &args)
    {
        process.start(programDir + QStringLiteral("/sim/kestra-sim"), args);
        if (!process.waitForStarted(5000) || !process.waitForReadyRead(10000))
            return false;
        device = QString::fromUtf8(process.readLine()).trimmed();
        return device.startsWith(QLatin1Char('/'));
    }
    ~SimProcess()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
};
