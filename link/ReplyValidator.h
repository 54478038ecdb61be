#pragma once

#include <QString>

#include <cstdint>

class CKESTRADlg;
class ReplyStore;
struct SharedState;

// Checks each complete frame in RxFrame in the program's fixed order: count
// and log it, address, exception reply, then by function code the CRC at the
// place the frame's own layout gives. Every step writes its log line; the
// exception text goes to edit 1058 and the exception count to 1059.
class ReplyValidator {
public:
    enum class Verdict {
        Rejected,  // wrong address, bad CRC, too short, or an unknown function
        Exception, // a well-formed exception reply: shown and counted
        ReadReply, // a read reply (0x03 or 0x04) to be stored
        WriteAck,  // a write reply (0x10): gotWriteAck is set
    };

    ReplyValidator(CKESTRADlg &dlg, const ReplyStore &store);

    Verdict validate();

    // The text edit 1058 shows: empty, "00-操作正确" or an exception text.
    const QString &exceptionText() const { return m_exceptionText; }
    // Puts the exception text and count into 1058 and 1059.
    void refreshBoundControls();

    static QString exceptionTextFor(std::uint8_t function, std::uint8_t code);

private:
    void logFrame();
    Verdict checkException();
    Verdict checkRead();
    Verdict checkWrite();
    // CRC of the first `length` bytes against the two bytes behind them;
    // false when the frame does not reach that far.
    bool crcMatches(int length) const;
    void log(const char *text);

    CKESTRADlg &m_dlg;
    SharedState &m_st;
    const ReplyStore &m_store;
    QString m_exceptionText;
};
