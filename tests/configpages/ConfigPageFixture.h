#pragma once

// The system, analog and discrete pages against the simulated curtain:
// connected, with the page on show.

#include "support/KestraFixture.h"

#include <initializer_list>
#include <utility>

class ConfigPageFixture : public KestraFixture {
protected:
    static constexpr int kSystemPage = 1, kAnalogPage = 2, kDiscretePage = 3;

    // Connects and brings page `index` up by its tab; forgets the boxes,
    // frames and log lines of the connect sequence.
    void connectAndShow(int index)
    {
        ASSERT_TRUE(connect());
        dlg->userTab(IDC_TABS, index);
        ASSERT_EQ(dlg->currentPage(), index);
        forgetHistory();
    }

    void forgetHistory()
    {
        ui.clear();
        line->clearWrittenFrames();
        logLines.clear();
    }

    // The curtain takes these register values, and the page's read button
    // fetches them.
    void readFromCurtain(Page &page, int readButton, std::initializer_list<std::pair<int, int>> registers)
    {
        for (auto [reg, value] : registers)
            curtain().setRegister(reg, quint16(value));
        page.userClick(readButton);
        ASSERT_TRUE(tickUntil([this] { return !anyReadBusy(); }));
    }

    bool anyReadBusy() { return st().busySystemRead || st().busyAnalogRead || st().busyDiscreteRead; }

    std::int32_t &E(int reg) { return st().Block3000.edit(reg); }

    // The writes on the line that start at this register.
    QList<QByteArray> writesAt(int startRegister) const
    {
        QList<QByteArray> out;
        for (const QByteArray &f : frames())
            if (f.size() > 8 && quint8(f[1]) == 0x10 && ((quint8(f[2]) << 8) | quint8(f[3])) == startRegister)
                out.append(f);
        return out;
    }

    // Register `index` of a write request's data, high byte first.
    static int writtenRegister(const QByteArray &frame, int index)
    {
        return (quint8(frame[7 + 2 * index]) << 8) | quint8(frame[8 + 2 * index]);
    }
};
