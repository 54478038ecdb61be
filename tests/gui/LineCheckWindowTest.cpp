// 视图 → 线路诊断 on the window with the simulated curtain: the refusals,
// a whole check behind a slow adapter, and Apply keeping its tuning.

#include "support/KestraFixture.h"

#include "app/monitor/LineCheckWindow.h"
#include "setting/ProgramSettings.h"
#include "support/OffscreenApplication.h"

#include <cmath>

namespace {

// The window is built on the fixture's dialog, so SetUp() makes it last and TearDown() lets it go
// while the dialog still stands.
class LineCheckWindowTest : public KestraFixture {
protected:
    void SetUp() override
    {
        offscreenApplication();
        KestraFixture::SetUp();
        window = std::make_unique<LineCheckWindow>(*dlg);
    }
    void TearDown() override { window.reset(); }

    // Only the start of a line is compared, because the rest of these messages goes on with text
    // that depends on the run.
    bool loggedStarting(const QString &prefix) const
    {
        return std::any_of(logLines.begin(), logLines.end(), [&](const QString &l) { return l.startsWith(prefix); });
    }

    std::unique_ptr<LineCheckWindow> window;
};

} // namespace

TEST_F(LineCheckWindowTest, IsRefusedWithABoxWhenNotConnected)
{
    EXPECT_FALSE(window->start());
    EXPECT_FALSE(window->running());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("请先连接光栅"));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("线路诊断"));
    EXPECT_TRUE(logged(QStringLiteral("点击【线路诊断】—开始")));
    EXPECT_FALSE(window->apply()); // nothing measured, nothing kept
}

TEST_F(LineCheckWindowTest, IsRefusedWhileAnotherOperationHoldsTheLine)
{
    ASSERT_TRUE(connect());
    // Nothing ticks after this, so the read is still under way when start() is called.
    dlg->userMenu(ID_READ_ALL);
    // Drops what connecting and reading may have shown, so the one box counted below is the
    // refusal's.
    ui.clear();
    EXPECT_FALSE(window->start());
    EXPECT_FALSE(window->running());
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(LineCheckWindowTest, MeasuresASlowAdapterAndApplyKeepsItsTuning)
{
    ASSERT_TRUE(connect());
    // Set before the check starts, so every figure it takes has the 16 ms in it.
    simCurtain->faults().adapterLatencyMs = 16;
    ASSERT_TRUE(window->start());
    // The window is stepped by hand: each pass calls step() once and then asks whether the check
    // has ended.
    ASSERT_TRUE(tickUntil(
        [&] {
            window->step();
            return !window->running();
        },
        3000));
    ASSERT_TRUE(window->findings());
    const LineCheckFindings &found = *window->findings();
    ASSERT_TRUE(found.report.adapterLatencyMs);
    // Anything from 14 to 18 ms passes, since the figure is a measured one.
    EXPECT_NEAR(*found.report.adapterLatencyMs, 16, 2);
    EXPECT_TRUE(window->shownFigures().contains(
        QStringLiteral("转换器延迟: %1 ms").arg(*found.report.adapterLatencyMs, 0, 'f', 1)));
    EXPECT_TRUE(window->shownAdvice().first().startsWith(QStringLiteral("USB 转换器每 ")));
    EXPECT_TRUE(loggedStarting(QStringLiteral("线路诊断完成：")));

    ASSERT_TRUE(window->apply());
    // Read back from the settings under the adapter's key, so this proves the tuning was stored
    // and not only put to use.
    const auto kept = ProgramSettings::adapterTuning(dlg->settingDir(), dlg->session().adapterKey());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->fastPace, found.recommended.fastPace);
    EXPECT_EQ(kept->probeWindowMs, found.recommended.probeWindowMs);
    EXPECT_GE(kept->probeWindowMs, 18);
    // Milliseconds against microseconds: a kept window of 20 would have to give 20000 here.
    EXPECT_EQ(dlg->engine().probeAllowanceUs(), 1000LL * kept->probeWindowMs); // in use at once
    EXPECT_TRUE(loggedStarting(QStringLiteral("线路诊断：已为转换器 ")));
}

// The pace a line check kept for an adapter is the window's whenever that
// adapter's port is chosen; another port has the menu's again.
TEST_F(LineCheckWindowTest, TheWindowUsesThePaceKeptForTheChosenAdapter)
{
    // The menu's pace is made Fast first, so Standard further down can only come from the kept
    // tuning.
    dlg->setFastLiveRefresh(true);
    const QString port = line->portName();
    ASSERT_TRUE(ProgramSettings::saveAdapterTuning(dlg->settingDir(), dlg->session().adapterKey(), {false, 40}).ok());
    LineChoice &choice = dlg->session().lineChoice();
    // Leaving the port and choosing it again makes a fresh choice after the save, which is when
    // the kept pace is taken up.
    choice.choosePort(QString());
    choice.choosePort(port);
    EXPECT_EQ(dlg->engine().liveRefresh(), engine::TransactionEngine::LiveRefresh::Standard);
    EXPECT_FALSE(dlg->menuItem(ID_FAST_REFRESH).checked);

    // Nothing is kept for this port, and Fast coming back shows that the kept pace did not
    // overwrite the menu's own.
    choice.choosePort(QStringLiteral("/dev/ttyKESTRA-none"));
    EXPECT_EQ(dlg->engine().liveRefresh(), engine::TransactionEngine::LiveRefresh::Fast);
    EXPECT_TRUE(dlg->menuItem(ID_FAST_REFRESH).checked);
}
