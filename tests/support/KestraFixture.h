#pragma once

// The common ground of the program's tests: a main window in a fresh
// program folder, with the simulated curtain on the far end of its serial
// line and a scripted user interface that records every message box.
//
//   class MyTest : public KestraFixture {};
//   TEST_F(MyTest, ReadsTheVersions) {
//       ASSERT_TRUE(connect());
//       dlg->page6().userClick(1008);
//       ASSERT_TRUE(tickUntil([&] { return !st().busyVersionRead; }));
//       EXPECT_TRUE(logged("读取【版本信息】参数"));
//   }
//
// Time moves only through tick(): one engine tick of line time for the
// curtain, then one tick of the main window.

#include "link/PortLister.h"
#include "sim/SimBackend.h"
#include "support/EndedOperations.h"
#include "support/QStringPrinting.h"
#include "toolkit/ScriptedUi.h"
#include "window/AppOptions.h"
#include "window/CKESTRADlg.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

// Lists a fixed set of ports, once.
class FixedPortLister : public serial::PortLister {
public:
    explicit FixedPortLister(QStringList ports)
        : m_ports(std::move(ports))
    {
    }
    bool mayHaveChanged() override { return std::exchange(m_fresh, false); }
    QStringList list() override { return m_ports; }

private:
    QStringList m_ports;
    bool m_fresh = true;
};

class KestraFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDir.isValid());
        ASSERT_TRUE(QDir(tempDir.path()).mkpath(QStringLiteral("Setting/Log")));

        simCurtain = std::make_unique<sim::Curtain>(curtainSettings());
        auto backend = std::make_unique<sim::SimBackend>(simCurtain.get());
        line = backend.get();
        if (!linePortName().isEmpty())
            line->setPortName(linePortName());
        AppOptions options;
        options.exeDir = tempDir.path();
        options.backend = std::move(backend);
        options.portLister = std::make_unique<FixedPortLister>(QStringList{line->portName()});

        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->log().onLine = [this](const QString &text) { logLines.append(text); };
        dlg->setExtension(&ended);
        dlg->onInitDialog();
    }

    // The curtain on the line; a fixture may build another one.
    virtual sim::CurtainSettings curtainSettings() const { return {}; }
    // The name the line answers to; empty: the simulator's own serial name.
    virtual QString linePortName() const { return {}; }

    SharedState &st() { return dlg->state(); }
    sim::Curtain &curtain() { return line->curtain(); }

    // One tick of line time for the curtain, then one tick of the window.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            line->tick();
            dlg->OnTimer();
        }
    }

    // Ticks until the predicate holds; false if it still fails after
    // `limit` ticks.
    bool tickUntil(const std::function<bool()> &done, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            tick();
        }
        return done();
    }

    // Selects the simulated port and the address, presses the connect
    // button and runs the connect sequence. True once connected.
    bool connect(int address = 65)
    {
        const int port =
            int(std::find(st().PortTable.begin(), st().PortTable.end(), line->portName()) - st().PortTable.begin());
        dlg->userSelect(IDC_PORT_COMBO, port);
        dlg->userSelect(IDC_ADDRESS_COMBO, address - 1);
        dlg->userClick(IDC_CONNECT);
        return tickUntil([this] { return st().connected == 1 && !st().busyConnect; });
    }

    // A chunk arriving from the line, as the serial kit hands it over.
    void receive(const QByteArray &bytes)
    {
        dlg->engine().onRxChunk(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
    }

    // Every request written on the line, in order.
    const QList<QByteArray> &frames() const { return line->writtenFrames(); }

    bool logged(const QString &text) const { return logLines.contains(text); }
    QStringList boxTexts() const { return ui.texts(); }

    QTemporaryDir tempDir;
    tk::ScriptedUi ui;
    std::unique_ptr<sim::Curtain> simCurtain; // outlives the window and its line
    sim::SimBackend *line = nullptr;          // owned by the window's serial port
    EndedOperations ended;                    // what the window is told, unless a test gives it another extension
    std::unique_ptr<CKESTRADlg> dlg;
    QStringList logLines;
};
