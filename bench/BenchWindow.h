#pragma once

// A main window for benchmarks: a fresh program folder, no serial ports,
// scripted message boxes, initialised and logically connected with the port
// closed, so that only what a benchmark drives runs.

#include "link/PortLister.h"
#include "toolkit/ScriptedUi.h"
#include "window/AppOptions.h"
#include "window/CKESTRADlg.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

class NoPorts : public serial::PortLister {
public:
    bool mayHaveChanged() override { return false; }
    QStringList list() override { return {}; }
};

struct BenchWindow {
    // Without a backend the window has no port at all; with one, it lists
    // the one port the backend answers to.
    explicit BenchWindow(std::unique_ptr<serial::SerialBackend> backend = nullptr, const QString &port = QString())
    {
        QDir(dir.path()).mkpath(QStringLiteral("Setting/Log"));
        AppOptions options;
        options.exeDir = dir.path();
        options.portLister = std::make_unique<NoPorts>();
        options.backend = std::move(backend);
        if (!port.isEmpty())
            options.extraPorts = QStringList{port};
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->onInitDialog();
        dlg->state().connected = 1;
    }

    QTemporaryDir dir;
    tk::ScriptedUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
};
