#pragma once

#include "engine/OperationOutcome.h"
#include "session/SessionFrontEnd.h"

#include <QString>

#include <functional>
#include <optional>

class CurtainSession;

// The main window's status bar, as texts: the line in words (port, address,
// baud rate, parity, pace, connected or not), the operation running with
// how far it has got, and the last outcome or why a command was refused.
// The texts are the program's own (Chinese); the window shows them in the
// language chosen.
class StatusLine {
public:
    struct Line {
        QString port;
        int address = 0;
        int baudRate = 0;
        QString parity; // as the parity list names it
        bool connected = false;
        bool fastPace = false;
    };
    static QString lineText(const Line &line);
    // "正在搜索地址：地址 31 / 247，19200 波特…"; msLeft < 0: not known yet.
    static QString progressText(const SessionProgress &progress, qint64 msLeft);
    static QString outcomeText(const engine::OperationOutcome &outcome);

    // What the session told: the texts change and the listener hears of it.
    void setLine(const Line &line);
    void setProgress(const SessionProgress &progress, qint64 msLeft);
    void setOutcome(const engine::OperationOutcome &outcome);
    // A command or a tab click was refused: why, in the message part.
    void setRefusal(const QString &why);
    // A step of the window's own that runs long (the report).
    void setActivity(const QString &text);

    const QString &line() const { return m_line; }
    const QString &message() const { return m_message; }

    void setListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void changed();

    QString m_line;
    QString m_message;
    std::function<void()> m_listener;
};

// The time a search has left at the rate it probes: from the probes made
// since the search started (or changed its rate) and the time they took.
class SearchClock {
public:
    // `nowMs`: a steady clock in ms. Returns the time left, -1 when unknown.
    qint64 update(const SessionProgress &progress, qint64 nowMs);

private:
    int m_firstAddress = 0;
    int m_baudRate = 0;
    qint64 m_startMs = 0;
};
