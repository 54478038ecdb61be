#include "report/PageRenderer.h"

#include "window/CKESTRADlg.h"

// The hidden window never asks anything: its pages are only shown, never
// clicked.
class PageRenderer::SilentUi : public tk::UiServices {
public:
    int messageBox(const QString &, const QString &, tk::Icon, tk::Buttons) override { return tk::IDOK; }
    int runModal(tk::Dialog &) override { return tk::IDCANCEL; }
    bool shellOpen(const QString &) override { return false; }
    void closeMainWindow() override {}
};

PageRenderer::PageRenderer()
    : m_ui(std::make_unique<SilentUi>())
    , m_dlg(std::make_unique<CKESTRADlg>(*m_ui, AppOptions{}))
{
}

PageRenderer::~PageRenderer() = default;

void PageRenderer::setImages(const SharedState &images)
{
    SharedState &st = m_dlg->state();
    st.Block3000 = images.Block3000;
    st.Block3100 = images.Block3100;
    st.Block3200 = images.Block3200;
    st.Block4000 = images.Block4000;
    st.Block4100 = images.Block4100;
    st.Block4200 = images.Block4200;
    st.Block4300 = images.Block4300;
    st.ChannelCount = images.ChannelCount;
}

// Every showing starts from an initialised page, so a list that keeps its
// selection for a value it does not offer shows none, never an earlier one.
QStringList PageRenderer::values(const PageSection &section)
{
    m_dlg->setCurrentPage(section.page);
    m_dlg->showCurrentPage();
    QStringList out;
    for (const PageField &field : section.fields)
        out << PageFields::value(*m_dlg, section, field);
    return out;
}
