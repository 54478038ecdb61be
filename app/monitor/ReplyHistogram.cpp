/*
 * Counts reply times into equal bins and paints them as bars scaled to the fullest bin. The
 * setters store their value and ask for a repaint; paintEvent() then works out range, counts and
 * bars from m_timesMs each time. Without times it stops after the caption and the base line.
 */
#include "app/monitor/ReplyHistogram.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

ReplyHistogram::ReplyHistogram(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(360, 160);
    // paintEvent() fills no background itself; Qt does it beforehand in the palette's Base colour.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ReplyHistogram::setTimes(std::vector<double> timesMs)
{
    m_timesMs = std::move(timesMs);
    update();
}

void ReplyHistogram::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void ReplyHistogram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetrics fm = p.fontMetrics();
    const QRect plot = rect().adjusted(8, fm.height() + 8, -8, -(fm.height() + 8));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(8, 4, width() - 16, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (m_timesMs.empty())
        return;
    const auto [lowIt, highIt] = std::minmax_element(m_timesMs.begin(), m_timesMs.end());
    // A little room on both sides, so one time alone still shows a bar.
    const double low = std::floor(*lowIt), high = std::max(std::ceil(*highIt), low + 1.0);
    std::array<int, kBins> counts{};
    // Times from 3.2 to 8.4 give the range 3 to 9, so 6.0 falls into bin 3 / 6 * 30 = 15. A
    // slowest time of exactly 9.0 would give 30, one past the end, and the clamp puts it into bin
    // 29.
    for (const double t : m_timesMs)
        ++counts[std::clamp(int((t - low) / (high - low) * kBins), 0, kBins - 1)];
    // At least 1, as the list is not empty here, so the division below is defined.
    const int most = *std::max_element(counts.begin(), counts.end());
    const double barWidth = double(plot.width()) / kBins;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 110, 200));
    for (int b = 0; b < kBins; ++b) {
        const int h = int(double(counts[b]) / most * (plot.height() - 2));
        p.drawRect(QRectF(plot.left() + b * barWidth + 1, plot.bottom() - h, barWidth - 2, h));
    }
    p.setPen(palette().color(QPalette::Text));
    const int labelY = plot.bottom() + 4;
    p.drawText(QRect(plot.left(), labelY, plot.width() / 2, fm.height()), Qt::AlignLeft,
               QString::number(low, 'f', 0) + QStringLiteral(" ms"));
    p.drawText(QRect(plot.center().x(), labelY, plot.width() / 2, fm.height()), Qt::AlignRight,
               QString::number(high, 'f', 0) + QStringLiteral(" ms"));
    p.drawText(QRect(plot.left(), plot.top(), plot.width(), fm.height()), Qt::AlignRight, QString::number(most));
}
