// Writes the application icon, drawn by the program itself, as PNG files at
// the sizes of the desktop's icon theme: <dir>/<N>x<N>/apps/kestra.png.
//
//   kestra-icon <dir>

#include "resources/gui/Pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestra-icon <dir>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QStringLiteral("/kestra.png"));
        if (!out.mkpath(folder) || !kestraAppIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "kestra-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
