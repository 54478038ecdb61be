#pragma once

// Parameter.ini beside a main window connected to the simulated curtain.

#include "support/KestraFixture.h"

#include <QFile>

#include <array>

class ParameterFileFixture : public KestraFixture {
protected:
    QString iniPath() const { return tempDir.filePath(QStringLiteral("Setting/Parameter.ini")); }

    void writeIni(const QByteArray &bytes)
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray iniBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void save() { dlg->userMenu(ID_SAVE_PARAMETERS); }
    void import() { dlg->userMenu(ID_IMPORT_PARAMETERS); }

    void showPage(int index)
    {
        dlg->userTab(IDC_TABS, index);
        ASSERT_EQ(dlg->currentPage(), index);
    }

    using Registers = std::array<std::int32_t, 56>;
    Registers deviceImage() { return st().Block3000.DeviceImage; }
    Registers editImage() { return st().Block3000.EditImage; }

    // Both images of Block3000 set to one value, as if the curtain had
    // reported it.
    void fillImages(std::int32_t value)
    {
        st().Block3000.DeviceImage.fill(value);
        st().Block3000.EditImage.fill(value);
    }
};
