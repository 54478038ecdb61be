#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class CKESTRADlg;
class TransactionEngine;
struct SharedState;

// The page reads: each page's read button sets a request and a busy flag;
// in a poll slot the engine starts the read (log line, OpenLink, block
// requests, read button disabled); once every block it asked for has been
// stored it closes the port, enables the button and refreshes the page.
class ReadOperations {
public:
    enum Kind { Diagnostics, Version, Comm, System, Analog, Discrete, KindCount };

    struct Row {
        std::int32_t SharedState::*request;
        std::int32_t SharedState::*busy;
        const char *startLog;
        const char *timeoutLog;
        std::vector<std::int32_t SharedState::*> blocks;
        int pageIndex;  // 0-based position among the seven pages
        int readButton;
    };

    ReadOperations(TransactionEngine &engine, CKESTRADlg &dlg);

    static const Row &row(Kind kind);

    // Poll slot: starts the read when its request flag is set.
    void start(Kind kind);
    // After every valid read reply: finishes each busy read whose blocks
    // have all been stored.
    void completeFinished();
    // Reply time-out, for a read that was busy: re-enables its button and
    // logs the read's time-out line.
    void timeOut(Kind kind);

private:
    bool blocksStored(const Row &entry) const;
    void setReadButtonEnabled(const Row &entry, bool enabled);

    TransactionEngine &m_engine;
    CKESTRADlg &m_dlg;
    SharedState &m_st;
};
