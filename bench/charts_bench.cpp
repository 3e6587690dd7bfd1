// The two charts per week, and the PNG writer on the pictures they make.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/chart_screen.h"
#include "charts/flow_chart.h"
#include "charts/price_chart.h"
#include "platform/gfx/png_writer.h"
#include "platform/pc/machine.h"

namespace {

bool Ready(benchmark::State& state) {
  if (!bench::open_chart_screen() || !bench::load_series(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no chart screen or no series");
    return false;
  }
  return true;
}

// Clearing the screen, axes, grid, every week's bars and the trend, the title.
void BM_PriceChart(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    Vorlind(NumberWeeks, data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * NumberWeeks);  // per week
}
BENCHMARK(BM_PriceChart)->Arg(52)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// The flow chart over an unchanged price chart (drawing over it again costs the same).
void BM_FlowChart(benchmark::State& state) {
  if (!Ready(state)) return;
  Vorlind(NumberWeeks, data);
  for (auto _ : state) {
    PlotFlow(NumberWeeks, data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * NumberWeeks);
}
BENCHMARK(BM_FlowChart)->Arg(52)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// One 640 x 350 picture to a file, by way of its temporary file and the rename; the
// picture of 52 weeks and the busier one of 32,767.
void BM_WritePng(benchmark::State& state) {
  if (!Ready(state)) return;
  Vorlind(NumberWeeks, data);
  PlotFlow(NumberWeeks, data);
  bench::ScratchDir dir;
  const std::string path = dir.path() + "/chart.png";
  for (auto _ : state)
    if (!gfx::write_png(path, machine::state())) {
      state.SkipWithError("write_png failed");
      break;
    }
}
BENCHMARK(BM_WritePng)->Arg(52)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
