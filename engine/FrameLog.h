#pragma once

#include "link/ModbusRequest.h"
#include "link/ReplyJudgement.h"

#include <QByteArray>
#include <QString>

struct SharedState;

namespace engine {

class EngineHost;

// Writes every frame and every verdict on a frame to the daily log, keeps
// the frame and error counters, and the exception text the main window
// shows. Requests are logged only once they were written to the port.
class FrameLog {
public:
    FrameLog(SharedState &st, EngineHost &host);

    // "发送数据N:" and the bytes, N counting from 1.
    void sent(const modbus::Request &request);
    // A request that never reached the line, with the port's reason.
    void notSent(const modbus::Request &request, const QString &reason);
    // "接收数据N:" and the bytes, then the verdict's own line.
    void received(const QByteArray &frame, const modbus::Judgement &judgement);

    // Empty, "00-操作正确" or the text of the last exception.
    const QString &exceptionText() const { return m_exceptionText; }
    // Puts the exception text and count on show.
    void showState();

    // The text of an exception code, by the function byte of the reply
    // (0x90 answers a write); empty for a code without a text.
    static QString exceptionTextFor(std::uint8_t function, std::uint8_t code);
    // The same, never empty: a code without a text is named by its number.
    static QString refusalText(std::uint8_t function, std::uint8_t code);
    // The text of a gateway's own exception (0x0A, 0x0B), and what it means
    // for the user.
    static QString gatewayExceptionText(std::uint8_t code);
    static QString gatewayFailureCause(std::uint8_t code);

private:
    void judgedException(const modbus::Judgement &judgement);
    void judgedGatewayFailure(const modbus::Judgement &judgement);
    void judgedRead(const modbus::Judgement &judgement);
    void judgedWrite(const modbus::Judgement &judgement);
    void log(const char *text);
    // A received frame's line waits for its verdict's (ForVerdict); a sent
    // frame's line may wait for the reply's in the log (OpensExchange).
    enum class Wait { No, ForVerdict, OpensExchange };
    void logTraffic(QStringView what, std::int32_t count, const QByteArray &frame, Wait wait = Wait::No);
    void logTraffic(const QString &text);
    static QString trafficText(QStringView what, std::int32_t count, const QByteArray &frame);

    SharedState &m_st;
    EngineHost &m_host;
    QString m_exceptionText;
    QString m_pendingFrame; // a received frame's line, until its verdict's
};

} // namespace engine
