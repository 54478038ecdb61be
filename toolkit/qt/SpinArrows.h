#pragma once

#include <QWidget>

namespace tk {

// An up-down control without a buddy: two arrow buttons. The dialog gets a
// step of -1 for the up arrow and +1 for the down arrow, as the toolkit's
// default range (100 down to 0) reports them.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget *parent = nullptr);

signals:
    void stepped(int delta);
};

} // namespace tk
