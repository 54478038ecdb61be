#pragma once

#include "toolkit/Dialog.h"

// The about box (dialog 100): the icon, the program's name and version, the
// folder the log goes to, and the OK button that closes it.
class CAboutDlg : public tk::Dialog {
public:
    static constexpr int IDD = 100;
    static constexpr int IDC_LOG_FOLDER = 1002;
    explicit CAboutDlg(tk::UiServices &ui)
        : tk::Dialog(IDD, ui)
    {
    }
};
