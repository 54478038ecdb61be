#include "engine/FrameLog.h"

#include "engine/EngineHost.h"
#include "model/SharedState.h"

#include <utility>

namespace engine {

namespace {

// Each byte as two capitals and a blank ("41 04 40 "), written straight
// into `text`: the log takes a line for every frame on the line.
void appendHex(QString &text, const QByteArray &bytes)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const qsizetype at = text.size();
    text.resize(at + bytes.size() * 3);
    QChar *out = text.data() + at;
    for (const char b : bytes) {
        *out++ = kDigits[std::uint8_t(b) >> 4];
        *out++ = kDigits[std::uint8_t(b) & 0xF];
        *out++ = u' ';
    }
}

QString hexBytes(const QByteArray &bytes)
{
    QString text;
    appendHex(text, bytes);
    return text;
}

} // namespace

using modbus::Verdict;

FrameLog::FrameLog(SharedState &st, EngineHost &host)
    : m_st(st)
    , m_host(host)
{
}

QString FrameLog::exceptionTextFor(std::uint8_t function, std::uint8_t code)
{
    switch (code) {
    case 1: return QStringLiteral("01-不支持的功能码");
    case 2: return QStringLiteral("02-寄存器地址+寄存器数量错误");
    case 3: return QStringLiteral("03-寄存器数量错误");
    // The one code whose text depends on the function byte: 0x90 gets the write text, any other
    // value the read text.
    case 4: return function == 0x90 ? QStringLiteral("04-写寄存器错误") : QStringLiteral("04-读寄存器错误");
    default: return QString();
    }
}

// Only a gateway's own exception has these texts: on a serial line the
// codes 0x0A and 0x0B are as unknown as any other.
QString FrameLog::gatewayExceptionText(std::uint8_t code)
{
    return code == modbus::kGatewayPathUnavailable ? QStringLiteral("0A-网关路径不可用")
                                                   : QStringLiteral("0B-网关目标设备无响应");
}

QString FrameLog::refusalText(std::uint8_t function, std::uint8_t code)
{
    const QString text = exceptionTextFor(function, code);
    // The number is decimal and padded to two digits, so code 7 reads 异常码07.
    return text.isEmpty() ? QStringLiteral("异常码%1").arg(code, 2, 10, QLatin1Char('0')) : text;
}

void FrameLog::sent(const modbus::Request &request)
{
    ++m_st.TxFrameCount;
    m_st.TxByteCount += request.frame.size();
    logTraffic(QStringLiteral("发送数据"), std::int32_t(m_st.TxFrameCount), request.frame, Wait::OpensExchange);
    showState();
}

void FrameLog::notSent(const modbus::Request &request, const QString &reason)
{
    m_host.LogLine(QStringLiteral("发送数据失败:") + hexBytes(request.frame) + QStringLiteral("（") + reason +
                   QStringLiteral("）"));
}

void FrameLog::received(const QByteArray &frame, const modbus::Judgement &judgement)
{
    ++m_st.RxFrameCount;
    m_st.RxByteCount += frame.size();
    logTraffic(QStringLiteral("接收数据"), std::int32_t(m_st.RxFrameCount), frame, Wait::ForVerdict);
    if (judgement.verdict == Verdict::NoRequest) {
        log("接收数据无对应请求，已丢弃");
        return;
    }
    m_exceptionText.clear();
    if (judgement.verdict == Verdict::WrongAddress) {
        log("接收地址错误");
        ++m_st.AddressErrorCount;
    } else if (judgement.verdict == Verdict::HeaderError) {
        log("接收数据报文头错误（MBAP协议号或长度不符），已丢弃");
    } else if (judgement.verdict == Verdict::WrongTransaction) {
        log("接收数据事务号不符（迟到的应答），已丢弃");
    } else if (judgement.verdict == Verdict::GatewayFailure) {
        judgedGatewayFailure(judgement);
    } else if (judgement.function & modbus::kExceptionBit) {
        judgedException(judgement);
    } else {
        m_exceptionText = QStringLiteral("00-操作正确");
        switch (judgement.function) {
        case modbus::kReadHolding:
        case modbus::kReadInput: judgedRead(judgement); break;
        case modbus::kWriteMultiple: judgedWrite(judgement); break;
        default: break;
        }
    }
    if (!m_pendingFrame.isEmpty()) // a frame without a verdict's line
        m_host.logTraffic(std::exchange(m_pendingFrame, QString()));
    showState();
}

// The exception stays on show; what it ends is the operation's business.
void FrameLog::judgedException(const modbus::Judgement &judgement)
{
    switch (judgement.verdict) {
    case Verdict::CrcError:
        log("返回命令0x80-接收数据验证错误");
        ++m_st.CrcErrorCount;
        break;
    case Verdict::Mismatch: log("返回命令0x80-接收数据与请求不符"); break;
    // ExceptionCount rises only here. A reply with function 0x90 and code 4 puts 04-写寄存器错误 on
    // show.
    default:
        log("返回命令0x80-接收数据验证正确");
        m_exceptionText = exceptionTextFor(judgement.function, judgement.exceptionCode);
        ++m_st.ExceptionCount;
        break;
    }
}

// The gateway answered for the curtain: it could not pass the request on
// (0x0A) or heard nothing back (0x0B). The curtain itself refused nothing.
void FrameLog::judgedGatewayFailure(const modbus::Judgement &judgement)
{
    m_exceptionText = gatewayExceptionText(judgement.exceptionCode);
    ++m_st.ExceptionCount;
    logTraffic(QStringLiteral("网关异常：") + m_exceptionText + QStringLiteral("（") +
               gatewayFailureCause(judgement.exceptionCode) + QStringLiteral("）"));
}

QString FrameLog::gatewayFailureCause(std::uint8_t code)
{
    return code == modbus::kGatewayPathUnavailable ? QStringLiteral("网关无法把请求转发到光栅所在的串口")
                                                   : QStringLiteral("网关没有收到光栅的应答，请检查光栅地址（单元号）"
                                                                    "和网关的串口设置");
}

// Replies of both read functions are logged with the same text.
void FrameLog::judgedRead(const modbus::Judgement &judgement)
{
    switch (judgement.verdict) {
    case Verdict::CrcError:
        log("返回命令0x03-接收数据验证错误");
        ++m_st.CrcErrorCount;
        break;
    // A mismatch or a wrong length gets its log line but raises no error counter, unlike a CRC
    // error.
    case Verdict::Mismatch: log("返回命令0x03-接收数据与请求不符"); break;
    case Verdict::LengthError: log("返回命令0x03-接收数据长度错误"); break;
    default: log("返回命令0x03-接收数据验证正确"); break;
    }
}

void FrameLog::judgedWrite(const modbus::Judgement &judgement)
{
    switch (judgement.verdict) {
    case Verdict::CrcError:
        log("返回命令0x10-接收数据验证错误");
        ++m_st.CrcErrorCount;
        break;
    case Verdict::Mismatch: log("返回命令0x10-接收数据与请求不符"); break;
    default: log("返回命令0x10-接收数据验证正确"); break;
    }
}

void FrameLog::showState() { m_host.showReplyState(m_exceptionText, m_st.ExceptionCount); }

// "发送数据N:" and the bytes, made in one string.
QString FrameLog::trafficText(QStringView what, std::int32_t count, const QByteArray &frame)
{
    QString text;
    text.reserve(what.size() + 12 + frame.size() * 3);
    text += what;
    text += QString::number(count);
    text += u':';
    appendHex(text, frame);
    return text;
}

void FrameLog::logTraffic(QStringView what, std::int32_t count, const QByteArray &frame, Wait wait)
{
    if (wait == Wait::ForVerdict)
        m_pendingFrame = trafficText(what, count, frame);
    else if (wait == Wait::OpensExchange)
        m_host.holdTraffic(trafficText(what, count, frame));
    else
        m_host.logTraffic(trafficText(what, count, frame));
}

// A received frame waits for its verdict's line: the two go to the log as
// one write.
void FrameLog::logTraffic(const QString &text)
{
    if (m_pendingFrame.isEmpty())
        m_host.logTraffic(text);
    else
        m_host.logReply(std::exchange(m_pendingFrame, QString()), text);
}

void FrameLog::log(const char *text) { logTraffic(QString::fromUtf8(text)); }

} // namespace engine
