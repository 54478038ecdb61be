#pragma once

// A main window connected to the simulated curtain, with the commissioning
// records on it, and parameter files made from the curtain's own values.

#include "paramfile/ParameterIni.h"
#include "support/KestraFixture.h"
#include "window/CommissioningRecords.h"

#include <array>
#include <functional>
#include <memory>

class ReportFixture : public KestraFixture {
protected:
    using Registers = std::array<std::int32_t, ParameterIni::kRegisterCount>;

    void SetUp() override
    {
        KestraFixture::SetUp();
        records = std::make_unique<CommissioningRecords>(
            *dlg, [this](const ConfigurationReport &report, const QString &path) { return writer(report, path); });
        dlg->setExtension(records.get());
    }

    void TearDown() override { dlg->setExtension(nullptr); }

    // A parameter file holding the curtain's registers with `edit` applied,
    // and `beams` as its beam count.
    QString fileOf(const std::function<void(Registers &)> &edit, int beams = 480)
    {
        Registers r = st().Block3000.DeviceImage;
        edit(r);
        const QString path = tempDir.filePath(QStringLiteral("Setting/Compare.ini"));
        ParameterIni file(path);
        for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot)
            file.setRegister(slot, r[std::size_t(slot)]);
        file.setBeamCount(beams);
        EXPECT_TRUE(file.save().ok());
        return path;
    }

    static std::int32_t &reg(Registers &r, int address) { return r[std::size_t(address - 0x3000)]; }

    // Runs a menu command of the records and the read of everything it
    // starts.
    void runMenu(int command)
    {
        dlg->userMenu(command);
        ASSERT_TRUE(tickUntil([this] { return !st().busyReadAll; }));
    }

    std::function<FileWriteResult(const ConfigurationReport &, const QString &)> writer =
        [](const ConfigurationReport &, const QString &path) { return FileWriteResult::success(path); };
    std::unique_ptr<CommissioningRecords> records;
};
