// The flow chart per week over a drawn price chart, and the PNG writer on the pictures
// the two charts make; the series comes through the program's own reader.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/series.h"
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

// Drawing the flow over an unchanged price chart again costs what the first time does.
void BM_FlowChart(benchmark::State& state) {
  if (!Ready(state)) return;
  Vorlind(NumberWeeks, data);
  for (auto _ : state) {
    PlotFlow(NumberWeeks, data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * NumberWeeks);  // per week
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
