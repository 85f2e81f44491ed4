// The colour picker moving to a colour given from outside (OnSpoit), as the colour
// window does whenever the foreground changes elsewhere: the bar layout redraws its
// square five times and scans every pixel, the wheel layout once. The picker is the
// colour window's own, 135 x 151.
//
// Wanted: at most 2 ms a move in the bar layout. No library does this search, so
// the absolute time is printed.

#include <benchmark/benchmark.h>

#include "engine/palettes/color_palette.h"

namespace sarn {
namespace {

void BM_OnSpoit(benchmark::State& state) {
  CColorPalette picker;
  picker.SetType(static_cast<int>(state.range(0)));
  picker.Initialize();
  picker.OnResize(135, 151);
  const TBpp32 colours[] = {Bpp32(0xFF1A2B3C), Bpp32(0xFF808080), Bpp32(0xFFFF8000), Bpp32(0xFF3060C0)};
  size_t i = 0;
  for (auto _ : state) {
    picker.OnSpoit(colours[i++ % 4]);
    benchmark::DoNotOptimize(picker.GetColor());
  }
  state.SetLabel(state.range(0) == 0 ? "bar 135x151 (goal <= 2 ms)" : "wheel 135x151");
}
BENCHMARK(BM_OnSpoit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sarn

BENCHMARK_MAIN();
