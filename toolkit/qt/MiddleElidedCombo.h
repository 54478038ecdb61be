#pragma once

#include <QComboBox>

namespace tk {

// A drop list whose closed box cuts a name too long for it in the middle
// ("Replay: en-d…ession.krec", "tcp://127.…:5020"), where a name's start and
// end tell the entries apart; the view puts the whole name in its tooltip.
class MiddleElidedCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tk
