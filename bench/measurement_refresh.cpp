// The measurement page's share of live polling: every stored reply runs
// RefreshPage, and the grid of 480 beams is painted again. Aim: both
// together well under a millisecond, since a reply comes every poll slot.

#include "BenchWindow.h"
#include "resources/gui/Pictures.h"
#include "toolkit/qt/BeamGridWidget.h"
#include "toolkit/qt/PictureSource.h"
#include "toolkit/qt/QtDialogView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A connected main window whose images hold a 480-beam curtain with
// objects in the light and some beams masked, as during live polling.
struct LivePage : BenchWindow {
    LivePage()
    {
        SharedState &st = dlg->state();
        st.Block3000.dev(0x3000) = 0x0102; // two decimals: the dearer format
        st.Block3000.dev(0x3003) = 0x0201;
        st.Block3000.dev(0x3021) = 0x0F0F;
        st.Block4000.dev(0x4002) = 480;
        st.Block4000.dev(0x4009) = 10;
        for (int k = 0; k < 22; ++k)
            st.Block4100.dev(0x4100 + k) = 400 + 13 * k;
        page().setVisible(true);
        page().RefreshPage();
        st.busyLivePoll = 1;
    }

    pages::_1MeasurementData &page() { return dlg->page1(); }

    // The objects move on: a different run of beams is blocked each scan.
    void nextScan()
    {
        SharedState &st = dlg->state();
        for (int r = 0; r < 30; ++r)
            st.Block4000.dev(0x400E + r) = 0;
        for (int i = 0; i < 40; ++i) {
            const int beam = (position + i) % 480;
            st.Block4000.dev(0x400E + beam / 16) |= 1 << (beam % 16);
        }
        st.Block4000.dev(0x400C) = 4 * position + 1;
        position = (position + 7) % 480;
    }

    int position = 0;
};

void BM_RefreshPage(benchmark::State &state)
{
    LivePage live;
    for (auto _ : state) {
        live.nextScan();
        live.page().RefreshPage();
    }
}
BENCHMARK(BM_RefreshPage)->Unit(benchmark::kMicrosecond);

// The refresh, then the grid widget painted into an image, as the screen
// would repaint it.
void BM_RefreshAndPaintGrid(benchmark::State &state)
{
    LivePage live;
    tk::QtDialogView view(live.page());
    view.resize(view.dialogSize());
    auto *grid = view.findChild<tk::BeamGridWidget *>();
    if (!grid) {
        state.SkipWithError("the page has no beam grid widget");
        return;
    }
    QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        live.nextScan();
        live.page().RefreshPage();
        QPainter painter(&image);
        grid->render(&painter);
    }
}
BENCHMARK(BM_RefreshAndPaintGrid)->Unit(benchmark::kMicrosecond);

// For scale: the whole page (boxes, labels, buttons and the grid).
void BM_RefreshAndPaintWholePage(benchmark::State &state)
{
    LivePage live;
    tk::QtDialogView view(live.page());
    view.resize(view.dialogSize());
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        live.nextScan();
        live.page().RefreshPage();
        QPainter painter(&image);
        view.render(&painter);
    }
}
BENCHMARK(BM_RefreshAndPaintWholePage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tk::setPictureSource({&kestraBitmap, &kestraAppIcon});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
