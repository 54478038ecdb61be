#pragma once

#include "link/SerialBackend.h"
#include "record/LineTap.h"
#include "record/ReplayLine.h"

#include <memory>

namespace record {

// The program's line with recording and replay: a port named replay:FILE
// goes to the replay loaded for that file, any other to the live line (a
// serial device or a network serial server). A tap, while set, is told of
// the live line's traffic; a replay is never recorded.
class SessionLine : public serial::SerialBackend {
public:
    explicit SessionLine(std::unique_ptr<serial::SerialBackend> live);
    ~SessionLine() override;

    void setTap(LineTap *tap) { m_tap = tap; }
    // The replay a replay:FILE port opens; nullptr to let go of it (the
    // port must be closed).
    void setReplay(std::unique_ptr<ReplayLine> replay);
    ReplayLine *replay() const { return m_replay.get(); }

    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override;
    bool refusesWrites() const override;
    long long lineClockUs() const override;
    bool carriesLineTime() const override { return m_current->carriesLineTime(); }
    serial::PortName::Kind portKind() const override { return m_current->portKind(); }
    void setReplyHoldMs(int longestMs) override { m_live->setReplyHoldMs(longestMs); }

private:
    void adopt(serial::SerialBackend &backend, bool tapped);

    std::unique_ptr<serial::SerialBackend> m_live;
    std::unique_ptr<ReplayLine> m_replay;
    serial::SerialBackend *m_current;
    LineTap *m_tap = nullptr;
    QString m_errorText;
};

} // namespace record
