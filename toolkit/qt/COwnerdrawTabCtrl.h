#pragma once

#include <QTabBar>

namespace tk {

// The page tabs, painted by the program: the selected tab grey
// (RGB 150,150,150) with black text set higher by the edge height, disabled
// tabs green with grey text, the others in the system's button face and
// window text; the text centred on one line, after the tab's image if any.
class COwnerdrawTabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit COwnerdrawTabCtrl(QWidget *parent = nullptr);

    static constexpr int kEdgeHeight = 2; // the system's edge height (SM_CYEDGE)

    // Where a tab's text is centred: the part of the tab the strip shows,
    // after its image, lower by the edge height unless it is selected.
    QRect textRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize tabSizeHint(int index) const override;

private:
    QRect shownTabRect(int index) const;
};

} // namespace tk
