/*
 * Sizes and paints the tabs entirely by hand, so QTabBar's own painting never runs. The size hint
 * counts only the text and its margins, while painting narrows one rectangle step by step: past
 * the edge, past the image, and then the text is centred in what is left.
 */
#include "toolkit/qt/COwnerdrawTabCtrl.h"

#include <QPainter>

namespace tk {

COwnerdrawTabCtrl::COwnerdrawTabCtrl(QWidget *parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
}

QSize COwnerdrawTabCtrl::tabSizeHint(int index) const
{
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(tabText(index));
    return QSize(textWidth + 2 * fm.averageCharWidth() + 8, fm.height() + 8);
}

void COwnerdrawTabCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor buttonFace = palette().color(QPalette::Button);
    const QColor windowText = palette().color(QPalette::WindowText);
    for (int i = 0; i < count(); ++i) {
        QRect item = tabRect(i);
        const bool selected = i == currentIndex();
        const bool disabled = !isTabEnabled(i);

        painter.save();
        // Selected is tested before disabled, here and for the text colour, so a tab that is both
        // looks selected.
        painter.fillRect(item, selected ? QColor(150, 150, 150) : disabled ? QColor(0, 255, 0) : buttonFace);
        painter.setPen(palette().color(QPalette::Mid));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, hence the -1.
        painter.drawRect(item.adjusted(0, 0, -1, -1));

        item.setTop(item.top() + kEdgeHeight);
        const QIcon icon = tabIcon(i);
        if (!icon.isNull()) {
            item.setLeft(item.left() + painter.fontMetrics().horizontalAdvance(QLatin1Char(' ')));
            const QSize size = iconSize();
            icon.paint(&painter, QRect(item.topLeft(), size));
            item.setLeft(item.left() + size.width());
        }
        QColor text = windowText;
        if (selected) {
            text = Qt::black;
            // Takes back the edge added above. As the text is centred vertically, 2 pixels of
            // height move it up by about 1.
            item.setTop(item.top() - kEdgeHeight);
        } else if (disabled) {
            text = QColor(128, 128, 128);
        }
        painter.setPen(text);
        painter.drawText(item, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, tabText(i));
        painter.restore();
    }
}

} // namespace tk
