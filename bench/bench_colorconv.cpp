// Every 24-bit colour through one notation and back; items/s = colours per second.
#include "core/QelColorConv.h"

#include <benchmark/benchmark.h>

namespace {

constexpr TColor kColours = 0x1000000;

template <typename Fn>
void AllColours(benchmark::State& state, Fn fn) {
    for (auto _ : state) {
        for (TColor c = 0; c < kColours; ++c) benchmark::DoNotOptimize(fn(c));
    }
    state.SetItemsProcessed(state.iterations() * kColours);
}

void BM_HSV(benchmark::State& s) {
    AllColours(s, [](TColor c) { return RGBToColor(HSVToColor(ColorToHSV(ColorToRGB(c)))); });
}
void BM_CMY(benchmark::State& s) {
    AllColours(s, [](TColor c) { return RGBToColor(CMYToColor(ColorToCMY(ColorToRGB(c)))); });
}
void BM_CMYK(benchmark::State& s) {
    AllColours(s, [](TColor c) {
        return RGBToColor(CMYToColor(CMYKToCMY(CMYToCMYK(ColorToCMY(ColorToRGB(c))))));
    });
}
void BM_XYZ(benchmark::State& s) {
    AllColours(s, [](TColor c) { return RGBToColor(XYZToColor(ColorToXYZ(ColorToRGB(c)))); });
}
void BM_HexText(benchmark::State& s) {
    AllColours(s, [](TColor c) { return HexToColor(ColorToHexStr(c)); });
}
// What the main window does per colour: all notation texts with 2 decimals.
void BM_AllTexts(benchmark::State& s) {
    AllColours(s, [](TColor c) {
        return ColorToHexStr(c).size() + ColorToRGBStr(c).size() + ColorToRGBPercentStr(c, 2).size() +
               ColorToHSVStr(c, 2).size() + ColorToCMYStr(c, 2).size() + ColorToCMYKStr(c, 2).size() +
               ColorToXYZStr(c, 2).size();
    });
}

}  // namespace

BENCHMARK(BM_HSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CMY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CMYK)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XYZ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HexText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllTexts)->Unit(benchmark::kMillisecond);
