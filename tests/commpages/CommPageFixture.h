#pragma once

// The communication, version and diagnostics pages against the simulated
// curtain: connected, with the page on show.

#include "setting/Gbk.h"
#include "support/KestraFixture.h"

#include <QFile>

class CommPageFixture : public KestraFixture {
protected:
    // Connects at the curtain's address and brings page `index` (0..6) up
    // by its tab.
    void connectAndShow(int index, int address = 65)
    {
        ASSERT_TRUE(connect(address));
        dlg->userTab(IDC_TABS, index);
        ASSERT_EQ(dlg->currentPage(), index);
        ASSERT_TRUE(dlg->page(index).visible());
        ui.clear();
    }

    // Moves the curtain to other serial settings, as if it had been set up
    // that way before the program started.
    void placeCurtainAt(int address, int baudCode, int parity)
    {
        const QList<quint16> values{quint16((parity << 8) | address), quint16(baudCode), curtain().reg(0x3102)};
        ASSERT_EQ(curtain().write(0x3100, values), 0);
        curtain().completeLineMove();
    }

    QString comSetPath() const { return tempDir.filePath(QStringLiteral("Setting/ComSet.ini")); }

    QString comSetText() const
    {
        QFile file(comSetPath());
        return file.open(QIODevice::ReadOnly) ? fromGbk(file.readAll()) : QString();
    }

    // The requests written with this function code and start register.
    QList<QByteArray> framesOf(int function, int startRegister) const
    {
        QList<QByteArray> out;
        for (const QByteArray &f : frames()) {
            if (f.size() >= 8 && quint8(f[1]) == function && ((quint8(f[2]) << 8) | quint8(f[3])) == startRegister)
                out.append(f);
        }
        return out;
    }
};
