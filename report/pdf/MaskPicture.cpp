/*
 * Paints the beam mask into an image: a grid of cells with a label before each row, and a legend
 * beneath. cellX() and rowY() fix the grid's geometry, and the image's size is derived from them,
 * so a changed pitch or margin carries through. Grid and legend both draw through drawCell(),
 * which keeps their looks the same.
 */
#include "report/pdf/MaskPicture.h"

#include "report/ConfigurationReport.h"
#include "report/ReportTexts.h"
#include "report/pdf/ReportFont.h"
#include "resources/ResourceIds.h"
#include "toolkit/Translation.h"

#include <QPainter>

namespace {

constexpr int kCell = 34;     // pixels of one beam's cell
constexpr int kPitch = 40;    // from one cell to the next
constexpr int kGroupGap = 10; // after every eight cells, as the eye counts them
constexpr int kLabelWidth = 200;
constexpr int kLegendHeight = 80;
constexpr int kLegendStep = 420; // from one legend item to the next
constexpr int kMargin = 10;

const QColor kMaskedFill(200, 60, 30);
const QColor kOpenFill(255, 255, 255);
const QColor kAbsentFill(215, 215, 215);
const QColor kEdge(90, 90, 90);

// The integer division adds one gap for each full group of eight to the left: column 7 starts at
// 10 + 200 + 280 = 490, column 8 at 10 + 200 + 320 + 10 = 540.
int cellX(int column) { return kMargin + kLabelWidth + column * kPitch + (column / 8) * kGroupGap; }
int rowY(int row) { return kMargin + row * kPitch; }

void drawCell(QPainter &p, const QRect &cell, bool present, bool masked)
{
    p.setPen(present ? QPen(kEdge, 2) : Qt::NoPen);
    // Absence wins over masking: a cell beyond the beam count is grey, without edge or cross, even
    // if its mask flag is set.
    p.setBrush(!present ? kAbsentFill : masked ? kMaskedFill : kOpenFill);
    p.drawRect(cell);
    if (present && masked) {
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(cell.topLeft() + QPoint(6, 6), cell.bottomRight() - QPoint(6, 6));
        p.drawLine(cell.topRight() + QPoint(-6, 6), cell.bottomLeft() + QPoint(6, -6));
    }
}

void drawLegend(QPainter &p, int top)
{
    using namespace ReportTexts;
    const struct {
        bool present, masked;
        Id text;
    } items[] = {{true, true, LegendMasked}, {true, false, LegendUnmasked}, {false, false, LegendAbsent}};
    int x = kMargin + kLabelWidth;
    for (const auto &item : items) {
        drawCell(p, QRect(x, top, kCell, kCell), item.present, item.masked);
        // drawCell() leaves its own pen behind, white after a masked cell and none after an absent
        // one, so the label would not show without this. The row labels below set black for the
        // same reason.
        p.setPen(Qt::black);
        // The label starts 12 pixels after its cell and ends 12 before the next item: 420 - 34 -
        // 24 = 362 wide.
        const QRect label(x + kCell + 12, top - 4, kLegendStep - kCell - 24, kCell + 8);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, tk::tr(text(item.text)));
        x += kLegendStep;
    }
}

} // namespace

QImage maskPicture(const ConfigurationReport &report)
{
    const int width = cellX(res::kBeamsPerRow - 1) + kCell + kMargin;
    // rowY() of the row count is where the next row would start, so with ten rows the grid takes
    // 10 + 400 pixels and the legend 80 more.
    const int height = rowY(res::kBeamRows) + kLegendHeight;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = reportFont();
    // A size in pixels replaces reportFont()'s points, so the letters keep their proportion to the
    // cells whatever the image's resolution.
    font.setPixelSize(kMaskLabelPixels);
    p.setFont(font);

    for (int row = 0; row < res::kBeamRows; ++row) {
        // Beams count from 0 here and from 1 in the label: with 48 to a row, row 1 starts at beam
        // 48 and reads "49-96".
        const int first = row * res::kBeamsPerRow;
        p.setPen(Qt::black);
        p.drawText(QRect(kMargin, rowY(row) - 3, kLabelWidth - 12, kCell + 6), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1-%2").arg(first + 1).arg(first + res::kBeamsPerRow));
        for (int column = 0; column < res::kBeamsPerRow; ++column) {
            const int beam = first + column;
            // A mask list shorter than the grid is allowed: beams past its end count as unmasked.
            // The length test has to come first, as it guards the index.
            const bool masked = beam < int(report.masked.size()) && report.masked[std::size_t(beam)];
            drawCell(p, QRect(cellX(column), rowY(row), kCell, kCell), beam < report.beamCount, masked);
        }
    }
    drawLegend(p, rowY(res::kBeamRows) + 16);
    return image;
}
