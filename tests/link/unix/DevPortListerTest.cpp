// The Unix port lister: it lists again only when its device folder can have
// changed, and tells when a device node comes or goes there.

#include "link/unix/DevPortLister.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

void setFolderTime(const QString &folder, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "test_link";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

} // namespace

TEST(DevPortListerTest, ListsAgainOnlyAfterTheDeviceFolderChanged)
{
    QTemporaryDir dev;
    const time_t hourAgo = ::time(nullptr) - 3600;
    setFolderTime(dev.path(), hourAgo);
    DevPortLister lister(QFile::encodeName(dev.path()));

    EXPECT_TRUE(lister.mayHaveChanged());
    lister.list();
    EXPECT_FALSE(lister.mayHaveChanged());

    QFile(dev.filePath(QStringLiteral("ttyUSB0"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(lister.mayHaveChanged());

    // A change this fresh may hide a second one stamped with the same time:
    // the lister keeps listing until the change has settled.
    lister.list();
    EXPECT_TRUE(lister.mayHaveChanged());
    setFolderTime(dev.path(), hourAgo + 60);
    lister.list();
    EXPECT_FALSE(lister.mayHaveChanged());
}

// The file system's own notice, nothing polled.
TEST(DevPortListerTest, NoticesADeviceNodeComingAndGoing)
{
    application();
    QTemporaryDir dev;
    DevPortLister lister(QFile::encodeName(dev.path()));
    int notices = 0;
    const std::unique_ptr<QObject> watch = lister.watch([&] { ++notices; });
    ASSERT_TRUE(watch);

    const QString node = dev.filePath(QStringLiteral("ttyUSB0"));
    for (bool plugIn : {true, false}) {
        const int before = notices;
        if (plugIn)
            QFile(node).open(QIODevice::WriteOnly);
        else
            QFile::remove(node);
        QElapsedTimer clock;
        clock.start();
        while (notices == before && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_GT(notices, before) << (plugIn ? "plugged in" : "pulled out");
    }
}
