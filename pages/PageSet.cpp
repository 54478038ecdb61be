/*
 * Owns the seven pages and passes each operation's start and end to the page that shows it. The
 * table points at the members in tab order, so an index reaches the same objects as the named
 * accessors. Operations without a page are passed over.
 */
#include "pages/PageSet.h"

PageSet::PageSet(PageHost &host)
    : m_page1(host)
    , m_page2(host)
    , m_page3(host)
    , m_page4(host)
    , m_page5(host)
    , m_page6(host)
    , m_page7(host)
    , m_table{&m_page1, &m_page2, &m_page3, &m_page4, &m_page5, &m_page6, &m_page7}
{
}

Page *PageSet::pageOf(engine::Op op)
{
    using engine::Op;
    switch (op) {
    case Op::Sampling:
    case Op::MaskApply:
    case Op::Calibration: return &m_page1;
    case Op::SystemRead:
    case Op::SystemWrite: return &m_page2;
    case Op::AnalogRead:
    case Op::AnalogWrite: return &m_page3;
    case Op::DiscreteRead:
    case Op::DiscreteWrite: return &m_page4;
    case Op::CommRead:
    case Op::CommWrite: return &m_page5;
    case Op::VersionRead: return &m_page6;
    case Op::DiagRead: return &m_page7;
    default: return nullptr;
    }
}

void PageSet::operationStarted(engine::Op op)
{
    if (Page *p = pageOf(op))
        p->onOperationStarted(op);
}

void PageSet::operationEnded(const engine::OperationOutcome &outcome)
{
    // Page 1 hears of every ending, ahead of the filter below; when Sampling ends it therefore
    // gets both calls, this one first.
    m_page1.noteOperationEnded(outcome);
    if (outcome.op == engine::Op::Connect || outcome.op == engine::Op::ReadAll)
        return;
    if (Page *p = pageOf(outcome.op))
        p->onOperationEnded(outcome);
}

void PageSet::show(int index)
{
    Page &shown = page(index);
    // Must precede RefreshPage: on the system page it fills the lists in which the refresh selects
    // items.
    shown.onInitDialog();
    shown.RefreshPage();
}
