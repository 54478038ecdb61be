// Writes the application icon, drawn by the program itself, as PNG files at
// the sizes of the desktop's icon theme, <dir>/<N>x<N>/apps/kestra.png, and
// as vectors, <dir>/scalable/apps/kestra.svg.
//
//   kestra-icon <dir>

#include "resources/gui/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

bool writeSvg(const QDir &out)
{
    constexpr int kUnits = 64; // the drawing's own square
    if (!out.mkpath(QStringLiteral("scalable/apps")))
        return false;
    QSvgGenerator svg;
    svg.setFileName(out.filePath(QStringLiteral("scalable/apps/kestra.svg")));
    svg.setSize(QSize(kUnits, kUnits));
    svg.setViewBox(QRect(0, 0, kUnits, kUnits));
    svg.setTitle(QStringLiteral("KESTRA"));
    svg.setDescription(QStringLiteral("A light curtain: two bars, their beams, one blocked by an object"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    paintKestraAppIcon(painter, kUnits);
    return painter.end();
}

} // namespace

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
    if (!writeSvg(out)) {
        std::fprintf(stderr, "kestra-icon: cannot write %s\n", qPrintable(out.filePath("scalable/apps/kestra.svg")));
        return 1;
    }
    return 0;
}
