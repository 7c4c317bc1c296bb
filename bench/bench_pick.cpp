// Picking from the screen, each beside the raw X request it rests on: one
// XGetImage of the whole screen next to the program's whole-screen read,
// one XGetImage of a single pixel next to the live sample; then the time
// from showing the picking window to its frozen picture being ready and one
// sample of the frozen picture per pointer move. Needs an X display
// (bench/pick.sh starts Xvfb).
#include <benchmark/benchmark.h>
#include <wx/dcscreen.h>
#include <wx/wx.h>

#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// One XGetImage of the root window and nothing else.
void RawXGetImage(benchmark::State& state, int AWidth, int AHeight) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    GdkDisplay* display = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(display)) return state.SkipWithError("not X11");
    Display* dpy = GDK_DISPLAY_XDISPLAY(display);
    const int w = AWidth > 0 ? AWidth : DisplayWidth(dpy, DefaultScreen(dpy));
    const int h = AHeight > 0 ? AHeight : DisplayHeight(dpy, DefaultScreen(dpy));
    int x = 0;
    for (auto _ : state) {
        XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), AWidth > 0 ? x++ % 500 : 0, AWidth > 0 ? 200 : 0,
                                  static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
        benchmark::DoNotOptimize(image);
        if (image) XDestroyImage(image);
    }
}

void BM_RawXGetImageScreen(benchmark::State& state) { RawXGetImage(state, 0, 0); }
BENCHMARK(BM_RawXGetImageScreen)->Unit(benchmark::kMillisecond);

void BM_ScreenGrab(benchmark::State& state) {
    if (!EnsureWx()) return state.SkipWithError("no display");
    for (auto _ : state) {
        std::unique_ptr<wxBitmap> picture = TakeScreenshot();
        if (!picture) return state.SkipWithError("screen not read");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_ScreenGrab)->Unit(benchmark::kMillisecond);

void BM_RawXGetImagePixel(benchmark::State& state) { RawXGetImage(state, 1, 1); }
BENCHMARK(BM_RawXGetImagePixel)->Unit(benchmark::kMicrosecond);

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
