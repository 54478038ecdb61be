// Writes the application icon, drawn by the program itself, as PNG files at
// the sizes of the desktop's icon theme, <dir>/<N>x<N>/apps/kestra.png, and
// as vectors, <dir>/scalable/apps/kestra.svg; and, given a second argument,
// as the Windows program's icon file.
//
//   kestra-icon <dir> [kestra.ico]

#include "resources/gui/Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

void appendLittleEndian16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

void appendLittleEndian32(QByteArray &bytes, quint32 value)
{
    appendLittleEndian16(bytes, quint16(value & 0xFFFF));
    appendLittleEndian16(bytes, quint16(value >> 16));
}

// An ICO file whose images are PNG data, as Windows has read them since
// Vista: a header, one 16-byte entry an image, then the images.
bool writeIco(const QString &file)
{
    const QList<int> sizes{16, 24, 32, 48, 64, 256};
    QList<QByteArray> images;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !kestraAppIconImage(size).save(&buffer, "PNG"))
            return false;
        images.append(png);
    }
    QByteArray ico;
    appendLittleEndian16(ico, 0); // reserved
    appendLittleEndian16(ico, 1); // an icon, not a cursor
    appendLittleEndian16(ico, quint16(sizes.size()));
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        const char side = char(sizes[i] >= 256 ? 0 : sizes[i]); // 0 stands for 256
        ico.append(side).append(side).append(char(0)).append(char(0));
        appendLittleEndian16(ico, 1);  // colour planes
        appendLittleEndian16(ico, 32); // bits a pixel
        appendLittleEndian32(ico, quint32(images[i].size()));
        appendLittleEndian32(ico, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray &image : images)
        ico.append(image);
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(ico) == ico.size() && out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: kestra-icon <dir> [kestra.ico]\n");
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
    if (argc == 3) {
        const QString ico = QString::fromLocal8Bit(argv[2]);
        if (!QDir().mkpath(QFileInfo(ico).absolutePath()) || !writeIco(ico)) {
            std::fprintf(stderr, "kestra-icon: cannot write %s\n", qPrintable(ico));
            return 1;
        }
    }
    return 0;
}
