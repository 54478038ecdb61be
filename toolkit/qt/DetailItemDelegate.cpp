/*
 * Adds a second, paler text to the entries of a drop-down list. apply() stores the details under
 * kDetailRole, and paint() and sizeHint() read them back from the model. All three reckon with
 * kGap, so the room measured matches the room drawn in.
 */
#include "toolkit/qt/DetailItemDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QScreen>

namespace tk {

namespace {

constexpr int kGap = 12; // between an entry and its detail, in pixels

QString detailOf(const QModelIndex &index) { return index.data(DetailItemDelegate::kDetailRole).toString(); }

} // namespace

void DetailItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString detail = detailOf(index);
    const int textWidth = item.fontMetrics.horizontalAdvance(item.text) + kGap;
    // The base class fills in its own copy of the option, so it gets the untouched one; item
    // serves to measure and place the detail.
    QStyledItemDelegate::paint(painter, option, index);
    if (detail.isEmpty())
        return;

    // The style's text area leaves out an icon or check mark, so the detail is offset from where
    // the entry's text begins.
    const QRect textArea =
        item.widget ? item.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget) : item.rect;
    QRect detailArea = textArea.adjusted(textWidth, 0, 0, 0);
    painter->save();
    const bool selected = item.state & QStyle::State_Selected;
    QColor grey = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Partly transparent, the colour blends with the row behind it, selected or not.
    grey.setAlphaF(0.6);
    painter->setPen(grey);
    painter->drawText(detailArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, detail);
    painter->restore();
}

QSize DetailItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString detail = detailOf(index);
    if (!detail.isEmpty())
        size.rwidth() += kGap + option.fontMetrics.horizontalAdvance(detail);
    return size;
}

void DetailItemDelegate::apply(QComboBox &combo, const QStringList &details)
{
    // Set once and owned by the combo; later calls only refresh the data and the width.
    if (!dynamic_cast<DetailItemDelegate *>(combo.itemDelegate()))
        combo.setItemDelegate(new DetailItemDelegate(&combo));
    int widest = 0;
    const QFontMetrics metrics = combo.view()->fontMetrics();
    for (int i = 0; i < combo.count(); ++i) {
        // value() gives an empty text past the list's end, so a shorter list clears details left
        // from an earlier call.
        const QString detail = details.value(i);
        combo.setItemData(i, detail, kDetailRole);
        combo.setItemData(i, detail.isEmpty() ? QVariant() : QVariant(detail), Qt::ToolTipRole);
        int width = metrics.horizontalAdvance(combo.itemText(i));
        // An entry of 80 pixels with a detail of 100 needs 80 + 12 + 100 = 192.
        if (!detail.isEmpty())
            width += kGap + metrics.horizontalAdvance(detail);
        widest = qMax(widest, width);
    }
    // Room for the frame, the item's margins and a scroll bar.
    const int chrome = 4 * combo.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                       combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    // The list grows no wider than the screen's usable width, or 1600 pixels when no screen is
    // known.
    combo.view()->setMinimumWidth(
        qMin(widest + chrome, combo.screen() ? combo.screen()->availableGeometry().width() : 1600));
}

} // namespace tk
