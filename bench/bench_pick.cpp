// Picking from the screen, our side only: the whole-screen picture, the time
// from showing the picking window to its frozen picture being ready, one
// sample of the frozen picture per pointer move and one of the live screen.
// The comparison with the raw X requests is tool_pick (bench/pick.sh), which
// alternates both sides in one process. Needs an X display (bench/pick.sh
// starts Xvfb).
#include <benchmark/benchmark.h>
#include <wx/dcscreen.h>
#include <wx/wx.h>

#include "app/ScreenshotHelper.h"
#include "app/u_fullscreen.h"

namespace {

bool EnsureWx() {
    static const bool ok = [] {
        static int argc = 1;
        static char name[] = "bench_pick";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return false;
        // The server's first full read is slow; no benchmark should pay for it.
        TakeScreenImage();
        return true;
    }();
    return ok;
}

struct NullHost : TPickHost {
    wxRect PickSwatchScreenRect() const override { return {100, 100, 50, 50}; }
    void PickStateChanged(bool) override {}
    void PickColorRead(TColor) override {}
    void PickAddColor(int32_t, TColor) override {}
    void PickSetSwatch(TColor) override {}
    void PickSetColorAll(TColor) override {}
};

void BM_ScreenGrab(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    for (auto _ : state) {
        std::unique_ptr<wxBitmap> picture = TakeScreenshot();
        if (!picture) return state.SkipWithError("screen not read");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_ScreenGrab)->Unit(benchmark::kMillisecond);

void BM_PickWindowShown(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    NullHost host;
    auto* window = new Tfullscreen(nullptr);
    window->SetHost(&host);
    for (auto _ : state) {
        window->Show();  // grab, picture for reading, placement, map
        state.PauseTiming();
        window->Show(false);
        wxTheApp->Yield(true);
        state.ResumeTiming();
    }
    window->Destroy();
}
BENCHMARK(BM_PickWindowShown)->Unit(benchmark::kMillisecond);

void BM_MoveSampleFrozen(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    NullHost host;
    auto* window = new Tfullscreen(nullptr);
    window->SetHost(&host);
    window->Show();
    for (auto _ : state) window->FormMouseMove(window->bg);
    window->Show(false);
    window->Destroy();
}
BENCHMARK(BM_MoveSampleFrozen)->Unit(benchmark::kMicrosecond);

void BM_MoveSampleLive(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    wxScreenDC screen;
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ReadScreenPixel(&screen, wxPoint(x++ % 500, 200)));
}
BENCHMARK(BM_MoveSampleLive)->Unit(benchmark::kMicrosecond);

}  // namespace
