#pragma once

#include <QStyledItemDelegate>

class QComboBox;

namespace tk {

// Draws a drop-down list's entries with their detail beside them, in grey
// (a port's full path and adapter), and widens the opened list to the
// widest entry. The closed box keeps its size and shows the item alone.
class DetailItemDelegate : public QStyledItemDelegate {
public:
    static constexpr int kDetailRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Puts each entry's detail on the combo's items (and as their tips),
    // the current one's on the closed box, and sizes the opened list.
    static void apply(QComboBox &combo, const QStringList &details);
};

} // namespace tk
