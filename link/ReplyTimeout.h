#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CKESTRADlg;
class TransactionEngine;
struct SharedState;

// The end of every waiting operation when no valid reply came for more than
// ReplyTimeoutTicks: the port is closed and every block request dropped;
// then each busy operation, in a fixed order, is ended with its own log
// line and, where it has one, its own message box; last comes the common
// box "通讯超时". Flags are cleared before each box, since ticks keep coming
// while a box is open.
class ReplyTimeout {
public:
    ReplyTimeout(TransactionEngine &engine, CKESTRADlg &dlg);

    void run();

private:
    struct Row {
        std::int32_t SharedState::*busy;
        std::function<void()> end;  // the rest of the row, after clearing busy
    };
    std::vector<Row> buildRows();

    void endConnect();
    void endSampling();
    void endMaskApply();
    void endCalibration();
    void endCommWrite();
    void enableMeasurementButtons(std::initializer_list<int> ids);
    void log(const char *text);
    void warn(const char *text, const char *caption);

    TransactionEngine &m_engine;
    CKESTRADlg &m_dlg;
    SharedState &m_st;
    std::vector<Row> m_rows;
};
