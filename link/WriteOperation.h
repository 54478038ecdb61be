#pragma once

#include "toolkit/UiServices.h"

#include <cstdint>

class CKESTRADlg;
class TransactionEngine;
struct SharedState;

// A verified write of a range of Block3000, in three stages run once per
// poll slot while its request flag is set: 0 opens the port and sends the
// range from the EditImage (keeping a copy in the SentImage); 1 waits for
// the acknowledgement and asks for Block3000 again; 2 waits for the
// read-back, closes the port and compares SentImage with DeviceImage over
// the range. The system, analog and discrete pages and the download of
// imported parameters differ only in their table row.
class WriteOperation {
public:
    struct Row {
        std::int32_t SharedState::*request;
        std::int32_t SharedState::*busy;
        std::uint8_t SharedState::*stage;
        int firstSlot;
        int count;
        const char *startLog;
        const char *requestLabel;
        const char *readBackLog;
        const char *caption;
        const char *successText;  // box and log line
        const char *failureText;  // box
        const char *failureLog;
        int pageIndex;    // -1: no page, no button
        int writeButton;
        const char *timeoutLog;
        const char *timeoutText;
        const char *timeoutCaption;
        tk::Icon timeoutIcon;
    };

    static const Row kSystem;
    static const Row kAnalog;
    static const Row kDiscrete;
    static const Row kWriteAll;

    WriteOperation(const Row &entry, TransactionEngine &engine, CKESTRADlg &dlg);

    const Row &row() const { return m_row; }

    // Poll slot: runs the current stage while the request flag is set.
    void step();
    // Reply time-out, for a write that was busy: restores its button, drops
    // the request, logs and shows the write's time-out box.
    void timeOut();

private:
    void sendWrite();
    void awaitAcknowledgement();
    void awaitReadBack();
    void restoreButton();
    void message(const char *text, tk::Icon icon);
    void log(const char *text);

    const Row &m_row;
    TransactionEngine &m_engine;
    CKESTRADlg &m_dlg;
    SharedState &m_st;
};
