#pragma once

#include "resources/gui/Pictures.h"
#include "toolkit/qt/PictureSource.h"

#include <QApplication>
#include <QDir>
#include <QString>

// One QApplication for the whole test program, on the offscreen platform:
// every test of the program that shows a window shares it.
inline QApplication &offscreenApplication()
{
    static int argc = 1;
    static char name[] = "kestra-tests";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *application = new QApplication(argc, argv);
        tk::setPictureSource({&kestraBitmap, &kestraAppIcon});
        return application;
    }();
    return *instance;
}

// Where the tests leave the pictures they take, to be looked at:
// screenshots/ in the folder they run in.
inline QString screenshotDir()
{
    const QString dir = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}
