#pragma once

// The main window as in every test, but with a port list the test can
// change while the program runs, extra device paths, a curtain with its own
// settings, and restarts in the same program folder (so ComSet.ini carries
// over from one run to the next).

#include "support/KestraFixture.h"

#include "sim/Curtain.h"

#include <memory>
#include <optional>

// Lists what the test put in `ports`; it may have changed only when the test
// said so. Counts how often the list was asked for.
class ScriptedPortLister : public serial::PortLister {
public:
    struct Ports {
        QStringList list;
        QMap<QString, serial::PortDescription> descriptions;
        bool changed = true;
        int listings = 0;
    };

    explicit ScriptedPortLister(std::shared_ptr<Ports> ports)
        : m_ports(std::move(ports))
    {
    }
    bool mayHaveChanged() override { return m_ports->changed; }
    QStringList list() override
    {
        m_ports->changed = false;
        ++m_ports->listings;
        return m_ports->list;
    }
    QMap<QString, serial::PortDescription> descriptions() override { return m_ports->descriptions; }

private:
    std::shared_ptr<Ports> m_ports;
};

class PanelFixture : public KestraFixture {
protected:
    void SetUp() override
    {
        KestraFixture::SetUp();
        restart();
    }

    // The window goes before the curtain it talks to.
    void TearDown() override { dlg.reset(); }

    // Starts the program again in the same folder with these system ports
    // (the simulated one by default), extra device paths and a curtain with
    // these settings on the line.
    void restart(std::optional<QStringList> ports = std::nullopt, QStringList extraPorts = {},
                 sim::CurtainSettings settings = {})
    {
        dlg.reset();
        ownCurtain = std::make_unique<sim::Curtain>(settings);
        auto backend = std::make_unique<sim::SimBackend>(ownCurtain.get());
        line = backend.get();
        // A new listing of the ports; their descriptions stay as the test set them.
        systemPorts->list = ports.value_or(QStringList{line->portName()});
        systemPorts->changed = true;
        systemPorts->listings = 0;

        AppOptions options;
        options.exeDir = tempDir.path();
        options.backend = std::move(backend);
        options.portLister = std::make_unique<ScriptedPortLister>(systemPorts);
        options.extraPorts = std::move(extraPorts);
        options.portsAfterShow = portsAfterShow;
        logLines.clear();
        ui.clear();
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->log().onLine = [this](const QString &text) { logLines.append(text); };
        dlg->onInitDialog();
    }

    // A port comes or goes: the system's list is now this.
    void setSystemPorts(const QStringList &ports)
    {
        systemPorts->list = ports;
        systemPorts->changed = true;
    }

    tk::Control &panelCtl(int id) { return dlg->ctl(id); }
    QStringList portItems() { return panelCtl(IDC_PORT_COMBO).items(); }
    QString comSetPath() const { return tempDir.filePath(QStringLiteral("Setting/ComSet.ini")); }

    const tk::ScriptedUi::Box *findBox(const QString &text) const
    {
        for (const tk::ScriptedUi::Box &box : ui.boxes)
            if (box.text == text)
                return &box;
        return nullptr;
    }

    std::shared_ptr<ScriptedPortLister::Ports> systemPorts = std::make_shared<ScriptedPortLister::Ports>();
    bool portsAfterShow = false; // as the program starts its window
    std::unique_ptr<sim::Curtain> ownCurtain;
};
