#pragma once

#include <cstdint>

class CKESTRADlg;
struct SharedState;

// Runs every exchange with the curtain, one tick at a time: frames replies
// by silence, validates and stores them, dispatches block reads by priority
// in poll slots, advances the operations' stages, and ends waiting
// operations by the reply time-out.
class TransactionEngine {
public:
    explicit TransactionEngine(CKESTRADlg &dlg);

    // One tick (the main window's timer handler).
    void Tick();

    // A received chunk: appended to RxBuffer; the line is no longer quiet.
    void OnRxChunk(const std::uint8_t *bytes, int count);

    // Opens the port with the connection panel's settings, with the two
    // failure boxes and log lines. True when the port is open.
    bool OpenLink();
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
    // The connect sequence: every block requested, busyConnect, busyLink.
    void startConnectSequence();

private:
    CKESTRADlg &m_dlg;
    SharedState &m_st;
};
