/*
 * Sizes and paints the tabs itself instead of leaving them to the style. Painting takes its
 * rectangles from shownTabRect() and textRect(), so a caller of textRect() gets the very area the
 * text is centred in.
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
    // A text 40 pixels wide in a font with an average character of 6 asks for 40 + 12 + 8 = 60
    // pixels.
    return QSize(textWidth + 2 * fm.averageCharWidth() + 8, fm.height() + 8);
}

// A tab is as high as the strip shows it: a taller one would centre its
// text below the strip's edge, where the descenders (y, g) are cut off.
QRect COwnerdrawTabCtrl::shownTabRect(int index) const { return tabRect(index).intersected(rect()); }

QRect COwnerdrawTabCtrl::textRect(int index) const
{
    QRect item = shownTabRect(index);
    // Only the top edge moves, so the vertically centred text drops by about half of kEdgeHeight.
    if (index != currentIndex())
        item.setTop(item.top() + kEdgeHeight); // the selected tab's text sits higher
    const QIcon icon = tabIcon(index);
    // Skips the same leading space that paintEvent() puts before the icon, then the icon's width.
    if (!icon.isNull())
        item.setLeft(item.left() + fontMetrics().horizontalAdvance(QLatin1Char(' ')) + iconSize().width());
    return item;
}

void COwnerdrawTabCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor buttonFace = palette().color(QPalette::Button);
    const QColor windowText = palette().color(QPalette::WindowText);
    for (int i = 0; i < count(); ++i) {
        const QRect item = shownTabRect(i);
        const bool selected = i == currentIndex();
        const bool disabled = !isTabEnabled(i);

        painter.save();
        // Selection is tested first, so a current tab that is disabled still gets the selected
        // colours, here and for the text.
        painter.fillRect(item, selected ? QColor(150, 150, 150) : disabled ? QColor(0, 255, 0) : buttonFace);
        painter.setPen(palette().color(QPalette::Mid));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // reduced size.
        painter.drawRect(item.adjusted(0, 0, -1, -1));

        const QIcon icon = tabIcon(i);
        if (!icon.isNull()) {
            const QPoint at(item.left() + painter.fontMetrics().horizontalAdvance(QLatin1Char(' ')),
                            item.top() + kEdgeHeight);
            icon.paint(&painter, QRect(at, iconSize()));
        }
        const QColor text = selected ? QColor(Qt::black) : disabled ? QColor(128, 128, 128) : windowText;
        painter.setPen(text);
        painter.drawText(textRect(i), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, tabText(i));
        painter.restore();
    }
}

} // namespace tk
