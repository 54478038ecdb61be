#pragma once

#include "toolkit/UiServices.h"

#include <QString>

#include <functional>

// The message boxes of the line's operations, watched for a refused port so
// that a Linux user can be told the cure.
//
// When a port does not open, the serial kit's box and then "没有发现此串口或被占用"
// say so in the system's own words; both stay exactly as they are, and every
// call is passed on to the window's own UiServices unchanged. A refused port
// has two usual causes on Linux, and the user can cure either: another
// program holds the port, or the user may not use serial ports at all (the
// device belongs to the dialout group). Where the user chose the port (the
// connection panel's connect and search), adviseIfRefused() then shows one
// more information box naming the cause and the cure, and logs it.
class SerialAdviceUi : public tk::UiServices {
public:
    using LogLine = std::function<void(const QString &text)>;

    SerialAdviceUi(tk::UiServices &inner, LogLine log);

    int messageBox(const QString &text, const QString &caption, tk::Icon icon, tk::Buttons buttons) override;
    // After an open that failed: when the last boxes were the kit's access
    // denied and the caller's "没有发现此串口或被占用", the advice box and log line.
    void adviseIfRefused();
    int runModal(tk::Dialog &dialog) override { return m_inner.runModal(dialog); }
    bool shellOpen(const QString &path) override { return m_inner.shellOpen(path); }
    void closeMainWindow() override { m_inner.closeMainWindow(); }
    QString askFileName(const tk::FileQuestion &question) override { return m_inner.askFileName(question); }
    void showTable(const QString &caption, const QString &text, const QStringList &header,
                   const QList<QStringList> &rows) override
    {
        m_inner.showTable(caption, text, header, rows);
    }

    // The advice for a port whose opening was refused: the dialout cure when
    // the user may not open the device node, otherwise the other program.
    static QString accessAdvice(const QString &portName, bool userMayOpen);
    // Whether the user may read and write the device node. A port that is no
    // file (a network server, the simulated line) is not the user's to lack.
    static bool userMayOpen(const QString &portName);

    static constexpr const char *kCaption = "串口提示";

private:
    tk::UiServices &m_inner;
    LogLine m_log;
    QString m_refusedPort; // the port the kit's last box reported refused
    QString m_advisable;   // that port, once the caller's box has followed it
};
