/*
 * Calls onBox, then alsoOnBox, where set, before forwarding the box and returning the inner
 * services' answer.
 */
#include "toolkit/ReportingUi.h"

namespace tk {

int ReportingUi::messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons)
{
    if (onBox)
        onBox(text, caption, icon);
    if (alsoOnBox)
        alsoOnBox(text, caption, icon);
    return m_inner.messageBox(text, caption, icon, buttons);
}

} // namespace tk
