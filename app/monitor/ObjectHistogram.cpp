/*
 * Sorts integer sizes into equal bins and paints them as bars. The setters store their value and
 * ask for a repaint; the binning is done afresh in paintEvent() through the static counts(), which
 * touches no member. An empty list still paints the caption, the base line and a 1 at the top of
 * the axis, but no size labels.
 */
#include "app/monitor/ObjectHistogram.h"

#include <QPainter>

#include <algorithm>

ObjectHistogram::ObjectHistogram(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(200, 140);
}

void ObjectHistogram::setSizes(std::vector<int> sizes)
{
    m_sizes = std::move(sizes);
    update();
}

void ObjectHistogram::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

std::vector<int> ObjectHistogram::counts(const std::vector<int> &sizes, int *low, int *binWidth)
{
    std::vector<int> bins(kBins, 0);
    *low = 0;
    *binWidth = 1;
    if (sizes.empty())
        return bins;
    // Rounding the width down and adding one makes the bins reach past the largest size: 5 to 40
    // gives 35 / 12 + 1 = 3, so 40 lands in bin 35 / 3 = 11, the last.
    const auto [lo, hi] = std::minmax_element(sizes.begin(), sizes.end());
    *low = *lo;
    *binWidth = std::max(1, (*hi - *lo) / kBins + 1);
    for (int size : sizes)
        ++bins[std::size_t(std::min(kBins - 1, (size - *low) / *binWidth))];
    return bins;
}

void ObjectHistogram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    p.drawText(QRect(4, 2, width() - 8, fm.height()), Qt::AlignLeft, m_caption);
    int low = 0, binWidth = 1;
    const std::vector<int> bins = counts(m_sizes, &low, &binWidth);
    const QRect plot(30, fm.height() + 6, width() - 36, height() - 2 * fm.height() - 12);
    p.setPen(Qt::black);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    // At least 1, because it divides the bar heights below and would be 0 without sizes.
    const int highest = std::max(1, *std::max_element(bins.begin(), bins.end()));
    p.drawText(QRect(0, plot.top() - fm.height() / 2, 26, fm.height()), Qt::AlignRight, QString::number(highest));
    const double barWidth = double(plot.width()) / kBins;
    for (int i = 0; i < kBins; ++i) {
        const int h = bins[std::size_t(i)] * plot.height() / highest;
        p.fillRect(QRectF(plot.left() + i * barWidth + 1, plot.bottom() - h, barWidth - 2, h), QColor(250, 27, 6));
    }
    if (m_sizes.empty())
        return;
    p.drawText(QRect(plot.left() - 10, plot.bottom() + 2, 40, fm.height()), Qt::AlignLeft, QString::number(low));
    // The last size the final bin can hold, which may lie above the largest size present.
    p.drawText(QRect(plot.right() - 46, plot.bottom() + 2, 50, fm.height()), Qt::AlignRight,
               QString::number(low + binWidth * kBins - 1));
}
