#include "engine/WriteOperation.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"

#include <algorithm>

namespace engine {

WriteOperation::WriteOperation(const Row &texts, TransactionEngine &engine)
    : m_texts(texts)
    , m_row(Operations::row(texts.op))
    , m_engine(engine)
    , m_st(engine.state())
{
}

void WriteOperation::step()
{
    if (!(m_st.*m_row.request))
        return;
    switch (m_st.*m_row.writeStage) {
    case WriteStage::Send: sendWrite(); break;
    case WriteStage::AwaitAcknowledgement: awaitAcknowledgement(); break;
    case WriteStage::AwaitReadBack: awaitReadBack(); break;
    }
}

bool WriteOperation::onCalibrationLink() const { return m_texts.usesCalibrationLink && m_st.reqCalibration; }

// The whole range is written, changed or not. A read that went out in this
// slot is heard out first.
void WriteOperation::sendWrite()
{
    if (!m_engine.lineFree())
        return;
    if (!onCalibrationLink()) {
        m_engine.log(m_texts.startLog);
        const bool opened = m_engine.OpenLink([this] {
            endFlags();
            m_engine.endOperation(m_row.op, Ending::Abandoned, WriteOutcome::NotSent);
        });
        if (!opened)
            return;
    }
    Block3000Type &block = m_st.Block3000;
    block.copySent(m_row.firstSlot, m_row.lastSlot);
    m_heldBefore = block.DeviceImage;
    m_unacknowledged = false;
    m_engine.log(m_texts.requestLabel);
    m_st.gotWriteAck = 0;
    m_st.gotWriteException = 0;
    m_engine.sendWrite(Block3000Type::start + m_row.firstSlot, block.EditImage.data() + m_row.firstSlot, slotCount());
    m_st.*m_row.writeStage = WriteStage::AwaitAcknowledgement;
    m_st.busyLink = 1;
    m_st.waitReply = 0;
    m_st.waitPoll = 0;
}

void WriteOperation::awaitAcknowledgement()
{
    if (m_st.gotWriteException) {
        endRefused();
        return;
    }
    if (m_st.gotWriteAck) {
        m_st.waitReply = 0;
        readBack(m_texts.readBackLog);
    } else if (m_engine.writeUnacknowledged()) {
        // Nothing valid came since the write: the reply time-out runs on.
        m_unacknowledged = true;
        readBack(kUnacknowledgedLog);
    }
}

void WriteOperation::readBack(const char *logText)
{
    m_st.*m_row.writeStage = WriteStage::AwaitReadBack;
    m_engine.log(logText);
    m_st.reqBlock3000Read = 1;
    m_st.waitPoll = 0;
}

// The read-back has replaced the whole EditImage with the device's values;
// the page's controls keep showing what the user chose. The outcome is
// logged when it is known, before its end is told and its box waits for
// the user.
void WriteOperation::awaitReadBack()
{
    if (m_st.reqBlock3000Read)
        return;
    endFlags();
    letGoOfLine();

    if (m_st.Block3000.sentMatchesDevice(m_row.firstSlot, m_row.lastSlot)) {
        m_engine.log(m_texts.successLog);
        m_engine.endOperation(m_row.op, Ending::Completed, WriteOutcome::Verified);
        m_engine.box(QString::fromUtf8(m_texts.successText), QString::fromUtf8(m_texts.caption), tk::Icon::Information);
    } else {
        m_engine.log(m_texts.failureLog);
        const QString text = failureText();
        discardEdits();
        m_engine.endOperation(m_row.op, Ending::Completed, WriteOutcome::ReadBackDiffers);
        m_engine.box(text, QString::fromUtf8(m_texts.caption), tk::Icon::Error);
    }
}

// Unacknowledged, a read-back that shows the curtain's own values over the
// whole range says the write never took; acknowledged, the box is the
// system's own.
QString WriteOperation::failureText() const
{
    const QString text = QString::fromUtf8(m_texts.failureText);
    const auto first = m_st.Block3000.DeviceImage.begin() + m_row.firstSlot;
    if (!m_unacknowledged || !std::equal(first, first + slotCount(), m_heldBefore.begin() + m_row.firstSlot))
        return text;
    return QStringLiteral("%1\r\n光栅仍保持写入前的参数").arg(text);
}

// The curtain answered the write with an exception: nothing was written, and
// waiting longer would only end in the time-out.
void WriteOperation::endRefused()
{
    endFlags();
    letGoOfLine();
    discardEdits();
    m_engine.endOperation(m_row.op, Ending::Abandoned, WriteOutcome::Refused);
    m_engine.reportRefusedWrite(QString::fromUtf8(m_texts.caption));
}

// Inside a calibration the port stays open for it, and nothing is awaited
// any more (its live view is off).
void WriteOperation::letGoOfLine()
{
    if (onCalibrationLink())
        m_st.busyLink = 0;
    else
        m_engine.releaseLine();
}

// What was not written is not kept as if it were: the range shows what the
// curtain last reported (after a read-back, what it holds now).
void WriteOperation::discardEdits() { m_st.Block3000.discardEdits(m_row.firstSlot, m_row.lastSlot); }

void WriteOperation::endFlags()
{
    m_st.*m_row.writeStage = WriteStage::Send;
    m_st.*m_row.busy = 0;
    m_st.*m_row.request = 0;
}

} // namespace engine
