#pragma once

#include "link/ReadAllSequence.h"
#include "link/ReadDispatcher.h"
#include "link/ReadOperations.h"
#include "link/ReplyStore.h"
#include "link/ReplyTimeout.h"
#include "link/ReplyValidator.h"
#include "link/WriteOperation.h"

#include <cstdint>
#include <functional>

class CKESTRADlg;
struct SharedState;

// Runs every exchange with the curtain, one tick at a time: frames replies
// by silence, validates and stores them, dispatches block reads by priority
// in poll slots, advances the operations' stages, and ends waiting
// operations by the reply time-out.
//
// The port is open only while an operation runs: each opens it (OpenLink)
// at its start and closes it (CloseLink) at its end, whatever the end.
class TransactionEngine {
public:
    // A reply is complete when the line has been quiet this many ticks.
    static constexpr int kQuietTicksForFrame = 10;
    // QuietTicks stops counting here.
    static constexpr int kQuietTicksCeiling = 100;
    // The shortest frame worth validating.
    static constexpr int kMinFrameLength = 4;

    explicit TransactionEngine(CKESTRADlg &dlg);

    // One tick (the main window's timer handler).
    void Tick();

    // A received chunk: appended to RxBuffer; the line is no longer quiet.
    void OnRxChunk(const std::uint8_t *bytes, int count);

    // Opens the port with the connection panel's settings, with the two
    // failure boxes and log lines. True when the port is open.
    bool OpenLink();
    // The same, for an operation that must drop its flags before a failure
    // box is shown (ticks keep coming while a box is open): `beforeBox`
    // runs first when the port does not open.
    bool OpenLink(const std::function<void()> &beforeBox);
    // Closes the port and shows the port-closed picture.
    void CloseLink();

    // The device address of every request: the address combo's position + 1.
    int deviceAddress() const;

    // Sends TxBuffer[0 .. length-3] with its CRC appended, counts and logs it.
    void SendRequest(int length);
    // Builds and sends a read request; sets PendingBlock.
    void sendRead(int function, int startRegister, int count);
    // Builds and sends a write of `count` registers from `values`.
    void sendWrite(int startRegister, const std::int32_t *values, int count);

    // Menu 32771 "读取所有参数".
    void OnReadAll();
    // The connect sequence, run by the connect button once the port is
    // open: every block requested, busyConnect, busyLink, waitReply = 0,
    // and the log line "开始连接光栅".
    void startConnectSequence();

    // The engine's parts, for the time-out table.
    ReadOperations &readOperations() { return m_reads; }
    WriteOperation &systemWrite() { return m_systemWrite; }
    WriteOperation &analogWrite() { return m_analogWrite; }
    WriteOperation &discreteWrite() { return m_discreteWrite; }
    WriteOperation &writeAll() { return m_writeAll; }
    const ReplyValidator &validator() const { return m_validator; }

private:
    void frameByQuiet();
    void processFrame();
    void afterReadReply(int storedBlock);
    void superviseReply();
    void countDown();
    void pollSlot();

    CKESTRADlg &m_dlg;
    SharedState &m_st;
    ReplyStore m_store;
    ReplyValidator m_validator;
    ReadDispatcher m_dispatcher;
    ReadOperations m_reads;
    WriteOperation m_systemWrite;
    WriteOperation m_analogWrite;
    WriteOperation m_discreteWrite;
    WriteOperation m_writeAll;
    ReadAllSequence m_readAll;
    ReplyTimeout m_timeout;
    bool m_inPollSlot = false;
};
