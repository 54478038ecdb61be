/*
 * Paints the closed combo box in two steps, the frame and then the label, shortening the text in
 * between.
 */
#include "toolkit/qt/MiddleElidedCombo.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tk {

void MiddleElidedCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Only this local option is changed; the item keeps its full text.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, text.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace tk
