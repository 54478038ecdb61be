#include "pages/config/ConfigPage.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/config/RegisterBits.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

#include <algorithm>
#include <utility>

namespace pages {

ConfigPage::ConfigPage(int templateId, PageHost &host, Operations operations)
    : Page(templateId, host)
    , m_ops(std::move(operations))
    , m_write(engine::Operations::row(m_ops.writeOp))
{
    setReadOperation(m_ops.readOp, m_ops.readButton);
}

void ConfigPage::onOperationEnded(const engine::OperationOutcome &outcome)
{
    if (outcome.op != m_ops.writeOp) {
        Page::onOperationEnded(outcome);
        return;
    }
    tk::Control &button = ctl(m_ops.writeButton);
    button.setText(QStringLiteral("写参数"));
    button.setEnabled(true);
    if (writeFailed(outcome.ending))
        showCurtainValues();
}

// A write the curtain refused or stored differently has left the images
// with what the curtain holds. After a time-out nobody knows whether the
// curtain took the values: the page keeps the user's values, as unsent
// edits, for the next try (the connect that follows reads the curtain
// again). A write that never went out (the port did not open) keeps them
// too.
bool ConfigPage::writeFailed(engine::Ending ending) const
{
    if (ending == engine::Ending::TimedOut)
        return false;
    return !editsPending() && !st().Block3000.sentMatchesDevice(m_write.firstSlot, m_write.lastSlot);
}

void ConfigPage::showCurtainValues()
{
    RefreshPage();
    log().LogLine(QString::fromUtf8(kCurtainValuesShown));
}

tk::ControlLook ConfigPage::ctlColor(int id) const
{
    tk::ControlLook look;
    if (std::ranges::find(m_ops.groupTitles, id) != m_ops.groupTitles.end()) {
        look.textColor = tk::Rgb{0, 0, 0};
        look.font = {QStringLiteral("黑体"), 15};
    }
    return look;
}

bool ConfigPage::editsPending() const { return st().Block3000.editsPending(m_write.firstSlot, m_write.lastSlot); }

std::int32_t &ConfigPage::E(int reg) { return st().Block3000.edit(reg); }

std::int32_t ConfigPage::D(int reg) const { return st().Block3000.dev(reg); }

void ConfigPage::takeDeviceImage() { st().Block3000.discardEdits(0, Block3000Type::count - 1); }

void ConfigPage::onReadButton()
{
    if (refuseUnconnected())
        return;
    if (editsPending()) {
        const int answer = ui().messageBox(QStringLiteral("修改的参数还没有写入到光栅\r\n你想放弃写入直接读出数据吗？"),
                                           QStringLiteral("读参数确认"), tk::Icon::Warning, tk::Buttons::OkCancel);
        if (answer != tk::IDOK)
            return;
    }
    requestRead();
}

// The write does not depend on unsaved edits: the whole range is always sent.
void ConfigPage::onWriteButton()
{
    if (refuseUnconnected() || !writeAllowed() || !engine().claimLine(m_ops.writeOp))
        return;
    st().*m_write.request = 1;
    st().*m_write.writeStage = WriteStage::Send;
    st().*m_write.busy = 1;
    tk::Control &button = ctl(m_ops.writeButton);
    button.setText(QStringLiteral("下载中……"));
    button.setEnabled(false);
}

void ConfigPage::warn(const QString &text, const QString &caption)
{
    ui().messageBox(text, caption, tk::Icon::Warning, tk::Buttons::Ok);
}

bool ConfigPage::allowed(const std::optional<Refusal> &refusal)
{
    if (refusal)
        warn(refusal->text, refusal->caption);
    return !refusal;
}

bool ConfigPage::editBitList(const std::vector<BitList> &lists, int id)
{
    for (const BitList &l : lists) {
        if (l.list != id)
            continue;
        const int index = ctl(id).curSel();
        // Item 1 of a normal list gives false == false, so the bit is set; item 1 of a binding
        // list gives false == true, so it is cleared.
        if (index >= 0)
            RegisterBits::setBit(E(l.reg), l.bit, (index == 0) == l.firstItemSets);
        return true;
    }
    return false;
}

void ConfigPage::showBitLists(const std::vector<BitList> &lists) { showBitLists(*this, st().Block3000, lists); }

void ConfigPage::showBitLists(tk::Dialog &view, const Block3000Type &images, const std::vector<BitList> &lists)
{
    for (const BitList &l : lists) {
        const int bit = RegisterBits::bit(images.dev(l.reg), l.bit);
        view.ctl(l.list).setCurSel(l.firstItemSets ? 1 - bit : bit);
    }
}

} // namespace pages
