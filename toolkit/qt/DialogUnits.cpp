/*
 * Converts dialog units to whole pixels and back, using base sizes chosen by font size.
 */
#include "toolkit/qt/DialogUnits.h"

#include <cmath>

namespace tk {

DialogUnits::DialogUnits(int fontPoints, double scale)
    : m_scale(scale)
{
    switch (fontPoints) {
    case 8:
        m_baseX = 6;
        m_baseY = 13;
        break;
    case 9:
        m_baseX = 7;
        m_baseY = 15;
        break;
    default:
        // Scale from the 8-point metrics for any other size.
        m_baseX = 6.0 * fontPoints / 8.0;
        m_baseY = 13.0 * fontPoints / 8.0;
        break;
    }
}

int DialogUnits::width(int cx) const { return int(std::lround(cx * m_baseX * m_scale / 4.0)); }
int DialogUnits::height(int cy) const { return int(std::lround(cy * m_baseY * m_scale / 8.0)); }

QRect DialogUnits::rect(int x, int y, int cx, int cy) const
{
    const int left = width(x), top = height(y);
    // The size is the difference of two rounded edges, so neighbouring controls meet without gap
    // or overlap. At 8 points and scale 1, x = 1 and cx = 1 give edges 2 and 3, a width of 1,
    // while width(1) alone is 2.
    return QRect(left, top, width(x + cx) - left, height(y + cy) - top);
}

QPointF DialogUnits::toUnits(QPointF pixels) const
{
    return QPointF(pixels.x() * 4.0 / (m_baseX * m_scale), pixels.y() * 8.0 / (m_baseY * m_scale));
}

} // namespace tk
