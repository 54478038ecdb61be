/*
 * Stacks two arrow buttons and turns their clicks into stepped signals; no value or range is kept
 * here, so the receiver does the counting.
 */
#include "toolkit/qt/SpinArrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace tk {

SpinArrows::SpinArrows(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int delta : {-1, +1}) {
        auto *button = new QToolButton(this);
        button->setArrowType(delta < 0 ? Qt::UpArrow : Qt::DownArrow);
        // Holding an arrow down repeats clicked, and so the step.
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Clicking an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, delta] { emit stepped(delta); });
        layout->addWidget(button);
    }
}

} // namespace tk
