#include "resources/gui/Pictures.h"

#include "resources/ResourceIds.h"

#include <QPainter>
#include <QPixmap>

#include <optional>
#include <vector>

namespace {

constexpr int kBitmapSize = 14;
const QColor kCellBackground(241, 241, 241);

// A filled circle centred in the cell, optionally with a ring of another
// colour around it.
QImage drawCell(std::optional<QColor> fill, std::optional<QColor> ring = std::nullopt)
{
    QImage image(kBitmapSize, kBitmapSize, QImage::Format_RGB32);
    image.fill(kCellBackground);
    if (fill) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(1, 1, kBitmapSize - 2, kBitmapSize - 2);
        p.setPen(Qt::NoPen);
        p.setBrush(ring.value_or(*fill));
        p.drawEllipse(disc);
        if (ring) {
            p.setBrush(*fill);
            p.drawEllipse(disc.adjusted(3, 3, -3, -3));
        }
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

QImage kestraBitmap(int id)
{
    switch (id) {
    case res::BeamBitmapEmpty: return drawCell(std::nullopt);
    case res::BeamBitmapClear: return drawCell(QColor(71, 215, 5));
    case res::BeamBitmapMasked: return drawCell(QColor(168, 167, 167));
    case res::BeamBitmapBlocked: return drawCell(QColor(250, 27, 6));
    // A closed port: a red core in a grey ring, clearly not the green of an
    // open one.
    case res::LinkBitmapClosed: return drawCell(QColor(200, 30, 30), QColor(128, 128, 128));
    default: return {};
    }
}

// The 16-pixel icon, drawn pixel by pixel: scaled down, the drawing's
// beams and bars fall between pixels and blur into one another. Three
// beams two pixels thick with a pixel of dark between them, bars three
// pixels wide, the object a light 2x4 block where the red beam stops.
static void paintSixteenPixelIcon(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(38, 50, 66));
    p.drawRoundedRect(QRectF(0, 0, 16, 16), 4, 4);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor clear(71, 215, 5), blocked(250, 27, 6), light(241, 241, 241), bar(210, 214, 220);
    p.fillRect(QRect(5, 4, 6, 2), clear);
    p.fillRect(QRect(5, 7, 2, 2), blocked);
    p.fillRect(QRect(7, 6, 2, 4), light);
    p.fillRect(QRect(5, 10, 6, 2), clear);
    p.fillRect(QRect(2, 2, 3, 12), bar);
    p.fillRect(QRect(11, 2, 3, 12), bar);
}

// Two bars, emitter and receiver, on a dark tile with light beams between
// them; one beam is interrupted by an object and shows red.
void paintKestraAppIcon(QPainter &p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0); // drawn on a 64-unit square

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 50, 66));
    p.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);

    const qreal barTop = 9, barHeight = 46, barWidth = 9;
    const qreal leftBar = 9, rightBar = 64 - 9 - barWidth;
    const qreal beamLeft = leftBar + barWidth, beamRight = rightBar;
    // Small sizes get fewer, thicker beams so that they stay apart.
    const bool small = size < 32;
    const std::vector<qreal> beamYs = small ? std::vector<qreal>{18, 32, 46} : std::vector<qreal>{16, 24, 32, 40, 48};
    const qreal thickness = small ? 6 : 3;
    for (qreal y : beamYs) {
        const bool blocked = y == 32;
        p.setBrush(blocked ? QColor(250, 27, 6) : QColor(71, 215, 5));
        const qreal end = blocked ? 30 : beamRight;
        p.drawRect(QRectF(beamLeft, y - thickness / 2, end - beamLeft, thickness));
    }
    // The object in the field, where the red beam stops.
    p.setBrush(QColor(241, 241, 241));
    p.drawEllipse(QPointF(35, 32), 5, 5);

    p.setBrush(QColor(210, 214, 220));
    p.drawRoundedRect(QRectF(leftBar, barTop, barWidth, barHeight), 2.5, 2.5);
    p.drawRoundedRect(QRectF(rightBar, barTop, barWidth, barHeight), 2.5, 2.5);
}

QImage kestraAppIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (size == 16)
        paintSixteenPixelIcon(p);
    else
        paintKestraAppIcon(p, size);
    return image;
}

QIcon kestraAppIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addPixmap(QPixmap::fromImage(kestraAppIconImage(size)));
    return icon;
}
