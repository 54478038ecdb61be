// A download of imported parameters that does not take leaves the program
// with the curtain's values, on the images and on the page shown, and says
// so; the outcome is logged when it is known, before its box waits, and
// the engine reports it typed (kestra-cli's exit code rests on it).

#include "ParameterFileFixture.h"

#include "engine/TransactionEngine.h"
#include "pages/config/ConfigPage.h"
#include "paramfile/LoadParameter.h"
#include "paramfile/ParameterIni.h"
#include "sim/Curtain.h"

namespace {

constexpr int kAnalogPage = 2;
constexpr int kSpanLowEdit = 1588; // output 1, register 0x3008

enum class CurtainBehaviour { Accepts, RefusesWrites, AltersARegister, FallsSilent };

struct FailedCase {
    const char *name;
    CurtainBehaviour curtain;
    bool takes;             // the curtain ends up holding the file's values
    const char *outcomeLog; // logged before the first box, or nullptr
    std::optional<engine::WriteOutcome> outcome;
};

class FailedDownloadTest : public ParameterFileFixture, public testing::WithParamInterface<FailedCase> {
protected:
    std::uint16_t curtainHolds(int reg)
    {
        QList<quint16> values;
        curtain().read(sim::RegisterKind::Holding, reg, 1, &values);
        return values.value(0);
    }
};

TEST_P(FailedDownloadTest, LeavesTheCurtainsValuesOnThePage)
{
    const FailedCase &c = GetParam();
    ASSERT_TRUE(connect());
    showPage(kAnalogPage);
    save();
    const std::uint16_t before = curtainHolds(0x3008);
    const int fromFile = before == 100 ? 200 : 100;
    {
        ParameterIni file(iniPath());
        file.setRegister(0x08, fromFile);
        ASSERT_TRUE(file.save().ok());
    }
    switch (c.curtain) {
    case CurtainBehaviour::Accepts: break;
    case CurtainBehaviour::RefusesWrites: curtain().faults().refuseWrites = true; break;
    case CurtainBehaviour::AltersARegister: curtain().faults().alterRegister = 0x3008; break;
    case CurtainBehaviour::FallsSilent: curtain().faults().silent = true; break;
    }
    QStringList loggedAtFirstBox;
    ui.clear();
    ui.modalResults = {LoadParameter::kImportAndDownload};
    ui.duringBox = [&](const tk::ScriptedUi::Box &) {
        if (loggedAtFirstBox.isEmpty())
            loggedAtFirstBox = logLines;
    };
    import();
    ASSERT_EQ(st().busyWriteAll, 1);
    ASSERT_TRUE(tickUntil([this] { return !st().busyWriteAll; }, 3000));

    const std::uint16_t holds = curtainHolds(0x3008);
    EXPECT_EQ(holds == fromFile, c.takes);
    if (c.curtain != CurtainBehaviour::FallsSilent) {
        EXPECT_EQ(st().Block3000.dev(0x3008), holds);
        EXPECT_EQ(dlg->page(kAnalogPage).ctl(kSpanLowEdit).text().toInt(), holds);
    } else {
        // Nothing more is known than what the curtain reported before.
        EXPECT_EQ(st().Block3000.dev(0x3008), before);
    }
    EXPECT_EQ(logged(QString::fromUtf8(pages::ConfigPage::kCurtainValuesShown)),
              c.curtain == CurtainBehaviour::RefusesWrites || c.curtain == CurtainBehaviour::AltersARegister);
    EXPECT_EQ(ended.writeOutcome(engine::Op::WriteAll), c.outcome);
    if (c.outcomeLog) {
        EXPECT_TRUE(loggedAtFirstBox.contains(QString::fromUtf8(c.outcomeLog)))
            << loggedAtFirstBox.join('|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Curtains, FailedDownloadTest,
                         testing::Values(FailedCase{"Accepts", CurtainBehaviour::Accepts, true, "写入参数成功",
                                                    engine::WriteOutcome::Verified},
                                         FailedCase{"RefusesWrites", CurtainBehaviour::RefusesWrites, false, nullptr,
                                                    engine::WriteOutcome::Refused},
                                         FailedCase{"AltersARegister", CurtainBehaviour::AltersARegister, false,
                                                    "写入参数失败", engine::WriteOutcome::ReadBackDiffers},
                                         // the time-out ended it: no outcome of its own
                                         FailedCase{"FallsSilent", CurtainBehaviour::FallsSilent, false, nullptr,
                                                    std::nullopt}),
                         [](const testing::TestParamInfo<FailedCase> &info) { return std::string(info.param.name); });

} // namespace
