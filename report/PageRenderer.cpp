#include "report/PageRenderer.h"

#include "model/SharedState.h"
#include "pages/PageView.h"

// Every showing starts from an initialised page, so a list that keeps its
// selection for a value it does not offer shows none, never an earlier one.
QStringList PageRenderer::values(const PageSection &section) const
{
    static const SharedState kNoImages{};
    const PageView view(section.page, m_images ? *m_images : kNoImages);
    QStringList out;
    for (const PageField &field : section.fields)
        out << PageFields::value(view, field);
    return out;
}
