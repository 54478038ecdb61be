#pragma once

#include "toolkit/UiServices.h"

#include <QString>

#include <functional>

// The message boxes of the line's operations, with advice for a Linux user.
//
// When a port does not open, the serial kit's box and then "没有发现此串口或被占用"
// say so in the system's own words; both stay exactly as they are. A refused
// port has two usual causes on Linux, and the user can cure either: another
// program holds the port, or the user may not use serial ports at all (the
// device belongs to the dialout group). So after those two boxes one more
// information box names the cause and the cure, and the log gets the same
// line. Every call is passed on to the window's own UiServices unchanged.
class SerialAdviceUi : public tk::UiServices {
public:
    using LogLine = std::function<void(const QString &text)>;

    SerialAdviceUi(tk::UiServices &inner, LogLine log);

    int messageBox(const QString &text, const QString &caption, tk::Icon icon, tk::Buttons buttons) override;
    int runModal(tk::Dialog &dialog) override { return m_inner.runModal(dialog); }
    bool shellOpen(const QString &path) override { return m_inner.shellOpen(path); }
    void closeMainWindow() override { m_inner.closeMainWindow(); }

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
    QString m_refusedPort; // the port the kit just reported refused, until the caller's box follows
};
