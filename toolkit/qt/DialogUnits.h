#pragma once

#include <QPointF>
#include <QRect>

namespace tk {

struct DialogTemplate;

// Dialog units to pixels. The layouts were made for the dialog base units of
// their font on a 96-dpi screen: 6 × 13 pixels for 8 points, 7 × 15 for 9.
// A horizontal unit is a quarter of the base width, a vertical unit an
// eighth of the base height. Keeping those metrics keeps every page fitting
// inside the tab control it is laid over.
//
// A resizable window shows its layout larger or smaller as one: the scale
// multiplies every unit (and the font sizes with them), so that all controls
// keep their places relative to each other.
class DialogUnits {
public:
    explicit DialogUnits(int fontPoints, double scale = 1.0);

    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }

    QRect rect(int x, int y, int cx, int cy) const;
    QPointF toUnits(QPointF pixels) const;
    int width(int cx) const;
    int height(int cy) const;

private:
    double m_baseX;
    double m_baseY;
    double m_scale;
};

} // namespace tk
