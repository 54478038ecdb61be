#include "cli/InterruptSignal.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

// Ctrl-C and Ctrl-Break, and the console window being closed. Windows calls
// the console handler on a thread of its own: the request is handed to the
// application object's thread as a queued call.
namespace {

// How long a closed console waits for the command to end (the system ends
// the program after about five seconds anyway).
constexpr DWORD kCloseGraceMs = 4500;

std::function<void()> gOnInterrupt;

void handOver()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { gOnInterrupt(); }, Qt::QueuedConnection);
}

BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: handOver(); return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The program ends as soon as this returns: it is given the time
        // to end what it runs first.
        handOver();
        Sleep(kCloseGraceMs);
        return TRUE;
    default: return FALSE;
    }
}

} // namespace

void InterruptSignal::install(std::function<void()> onInterrupt)
{
    gOnInterrupt = std::move(onInterrupt);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}
