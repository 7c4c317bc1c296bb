// Installed fonts: listing them, classifying every one by drawing it, and the
// font chooser from its creation to the first paint of its list. Needs an X
// display (bench/fonts.sh starts Xvfb); the figures depend on the machine's
// font set, reported as the "fonts" counter.
#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/wx.h>

#include "controls/QelFontManager.h"
#include "controls/QelFontSelectDialog.h"

namespace {

bool EnsureWx() {
    static const bool ok = [] {
        static int argc = 1;
        static char name[] = "bench_fonts";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return ok;
}

void BM_EnumerateFonts(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    size_t n = 0;
    for (auto _ : state) n = InstalledFontNames().size();
    state.counters["fonts"] = static_cast<double>(n);
}
BENCHMARK(BM_EnumerateFonts)->Unit(benchmark::kMillisecond);

// Every family drawn and scanned, as a first chooser of the process does.
void BM_ClassifyAllFonts(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    const TStrArray names = InstalledFontNames();
    for (auto _ : state)
        for (const std::string& n : names) benchmark::DoNotOptimize(ClassifyFont(n));
    state.counters["fonts"] = static_cast<double>(names.size());
}
BENCHMARK(BM_ClassifyAllFonts)->Unit(benchmark::kMillisecond);

// The font list with every font classified, once all are in the cache.
void BM_FontListFromCache(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    for (const std::string& n : InstalledFontNames()) ClassifyFontCached(n);
    for (auto _ : state) {
        TFontManager fm(ClassifyFontCached);
        AddSystemFonts(fm);
        fm.SetShowFontClassOtherFonts(false);
        benchmark::DoNotOptimize(fm.FontCountVisible());
    }
}
BENCHMARK(BM_FontListFromCache)->Unit(benchmark::kMillisecond);

// From creating the chooser to its list's first paint. Fonts are classified
// only when a class, weight or width switch is first turned off (then
// ClassifyAllFonts once per process at most), so opening draws no glyph scan.
void BM_DialogFirstPaint(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (auto _ : state) {
        TFontSelectDialog dlg(true);
        wxDialog* w = dlg.BuildWindow();
        bool painted = false;
        dlg.FontList()->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
            painted = true;
            e.Skip();
        });
        w->Show();
        for (int i = 0; i < 2000 && !painted; ++i) {
            while (loop.Pending()) loop.Dispatch();
            wxTheApp->ProcessIdle();
            if (!painted) wxMilliSleep(1);
        }
        if (!painted) return state.SkipWithError("no paint");
        state.PauseTiming();
        dlg.CloseWindow();
        while (loop.Pending()) loop.Dispatch();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DialogFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
