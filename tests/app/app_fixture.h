#pragma once

#include "serial_fakes.h"
#include "toolkit/ScriptedUi.h"
#include "window/CKESTRADlg.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The main window on a silent line, initialised, with every log line kept.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppOptions options;
        options.exeDir = exeDir.path();
        options.backend = std::make_unique<NullBackend>();
        options.portLister = std::make_unique<FixedPortLister>(QStringList{"ttyS0", "ttyUSB0"});
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->log().onLine = [this](const QString &t) { logged << t; };
        dlg->onInitDialog();
    }

    // The state a completed connect sequence leaves.
    void pretendConnected()
    {
        dlg->state().connected = 1;
        dlg->showCurrentPage();
    }

    QTemporaryDir exeDir;
    tk::ScriptedUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
    QStringList logged;
};
