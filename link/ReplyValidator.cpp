/*
 * Decides what a received frame is worth before anything is stored from it. validate() counts and
 * logs the frame, compares the address and hands over to the check for its function code; each
 * check finds the CRC at its own offset through crcMatches(). Accepted read and write replies
 * restart the engine's time-out count by zeroing waitReply, while rejected frames and exceptions
 * leave it running.
 */
#include "link/ReplyValidator.h"

#include "app/CKESTRADlg.h"
#include "link/Crc16.h"
#include "link/ReplyStore.h"

ReplyValidator::ReplyValidator(CKESTRADlg &dlg, const ReplyStore &store)
    : m_dlg(dlg)
    , m_st(dlg.state())
    , m_store(store)
{
}

QString ReplyValidator::exceptionTextFor(std::uint8_t function, std::uint8_t code)
{
    switch (code) {
    case 1: return QStringLiteral("01-不支持的功能码");
    case 2: return QStringLiteral("02-寄存器地址+寄存器数量错误");
    case 3: return QStringLiteral("03-寄存器数量错误");
    // 0x90 is the write function 0x10 with the exception bit 0x80 set; any other function gets the
    // read text.
    case 4: return function == 0x90 ? QStringLiteral("04-写寄存器错误") : QStringLiteral("04-读寄存器错误");
    default: return QString();
    }
}

ReplyValidator::Verdict ReplyValidator::validate()
{
    logFrame();
    // Cleared for each frame, so one from a wrong address leaves no text of an earlier reply on
    // show.
    m_exceptionText.clear();
    Verdict verdict = Verdict::Rejected;
    if (m_st.RxFrame[0] != m_dlg.engine().deviceAddress()) {
        log("接收地址错误");
        ++m_st.AddressErrorCount;
    } else if (m_st.RxFrame[1] & 0x80) {
        verdict = checkException();
    } else {
        m_exceptionText = QStringLiteral("00-操作正确");
        switch (m_st.RxFrame[1]) {
        case 0x03:
        case 0x04: verdict = checkRead(); break;
        case 0x10: verdict = checkWrite(); break;
        default: break;
        }
    }
    refreshBoundControls();
    return verdict;
}

void ReplyValidator::logFrame()
{
    // Counted before any check, so the totals include rejected frames.
    ++m_st.RxFrameCount;
    m_st.RxByteCount += m_st.RxFrameLength;
    QString line = QStringLiteral("接收数据") + QString::number(std::int32_t(m_st.RxFrameCount)) + QLatin1Char(':');
    for (int i = 0; i < m_st.RxFrameLength; ++i)
        line += QString::asprintf("%02X ", m_st.RxFrame[i]);
    m_dlg.log().LogLine(line);
}

// The exception stays on show, but ends nothing: the operation that waits
// keeps waiting until a good reply or the time-out.
ReplyValidator::Verdict ReplyValidator::checkException()
{
    // Address, function and code fill bytes 0 to 2, so the CRC is in bytes 3 and 4; a four-byte
    // frame fails here and counts as a CRC error.
    if (!crcMatches(3)) {
        log("返回命令0x80-接收数据验证错误");
        ++m_st.CrcErrorCount;
        return Verdict::Rejected;
    }
    log("返回命令0x80-接收数据验证正确");
    m_exceptionText = exceptionTextFor(m_st.RxFrame[1], m_st.RxFrame[2]);
    ++m_st.ExceptionCount;
    return Verdict::Exception;
}

// The CRC sits where the byte count says; bytes behind it are ignored. A
// reply that is to be stored must carry every register it is stored with:
// a shorter one would leave an earlier frame's bytes in the image.
ReplyValidator::Verdict ReplyValidator::checkRead()
{
    // Two registers give a byte count of 4: the CRC covers 7 bytes and sits in bytes 7 and 8.
    const int byteCount = m_st.RxFrame[2];
    if (!crcMatches(3 + byteCount)) {
        log("返回命令0x03-接收数据验证错误");
        ++m_st.CrcErrorCount;
        return Verdict::Rejected;
    }
    // Ten registers to store need at least 20 data bytes. When nothing is to be stored the limit
    // is 0 and any length passes.
    if (byteCount < 2 * m_store.registersToStore(m_st.RxFrame[1])) {
        log("返回命令0x03-接收数据长度错误");
        return Verdict::Rejected;
    }
    m_st.waitReply = 0;
    log("返回命令0x03-接收数据验证正确");
    return Verdict::ReadReply;
}

ReplyValidator::Verdict ReplyValidator::checkWrite()
{
    if (!crcMatches(6)) {
        log("返回命令0x10-接收数据验证错误");
        ++m_st.CrcErrorCount;
        return Verdict::Rejected;
    }
    m_st.waitReply = 0;
    m_st.gotWriteAck = 1;
    log("返回命令0x10-接收数据验证正确");
    return Verdict::WriteAck;
}

bool ReplyValidator::crcMatches(int length) const
{
    // RxFrame is larger than most frames, so without this test the CRC could be read from bytes an
    // earlier frame left behind.
    if (length + 2 > m_st.RxFrameLength)
        return false;
    const std::uint16_t crc = Crc16(m_st.RxFrame.data(), std::size_t(length));
    // The low byte comes first: a CRC of 0x1234 must arrive as 0x34, 0x12.
    return m_st.RxFrame[length] == (crc & 0xFF) && m_st.RxFrame[length + 1] == (crc >> 8);
}

void ReplyValidator::refreshBoundControls()
{
    m_dlg.setExceptionText(m_exceptionText);
    m_dlg.showExceptionCount();
}

void ReplyValidator::log(const char *text) { m_dlg.log().LogLine(QString::fromUtf8(text)); }
