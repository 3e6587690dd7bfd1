// One chart frame as the terminal front end encodes it, in each image mode, the steps
// of its draw_graphics: the framebuffer taken, fitted to the terminal's cells at 4:3,
// and written as sixel, kitty graphics or symbol art. Two terminals: 80 x 25 cells of
// 8 x 16 pixels (a default xterm) and 160 x 50 cells of 12 x 24 (a large one on a big
// screen, sixel within xterm's usual 1000 x 1000 limit).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/series.h"
#include "charts/flow_chart.h"
#include "charts/price_chart.h"
#include "platform/frontends/terminal/image.h"
#include "platform/frontends/terminal/layout.h"
#include "platform/pc/machine.h"

namespace {

using namespace frontend::term;

struct TerminalSize {
  int columns, rows, cell_width, cell_height;
};
constexpr TerminalSize kSmall{80, 25, 8, 16};
constexpr TerminalSize kLarge{160, 50, 12, 24};

enum class Mode { sixel, kitty, symbols };

std::string Encode(const machine::State& pc, Mode mode, const TerminalSize& t) {
  const Indexed frame = framebuffer_of(pc);
  switch (mode) {
    case Mode::sixel: {
      const ImageBox b = image_box(t.columns, t.rows, t.cell_width, t.cell_height, 1000, 1000, 6);
      return encode_sixel(fit_image(frame, b.width, b.height), pc.palette);
    }
    case Mode::kitty: {
      const ImageBox b = image_box(t.columns, t.rows, t.cell_width, t.cell_height, 0, 0, 1);
      return encode_kitty(fit_image(frame, b.width, b.height), pc.palette, b.columns, b.rows);
    }
    case Mode::symbols: {
      const ImageBox b = symbol_box(t.columns, t.rows, t.cell_width, t.cell_height);
      return encode_symbols(frame, pc.palette, b.columns, b.rows, b.row, b.column,
                            SymbolColours::truecolor, pc.texts);
    }
  }
  return {};
}

// The flow chart over the price chart of 52 weeks: the picture of a usual run.
void Frame(benchmark::State& state, Mode mode, const TerminalSize& size) {
  if (!bench::open_chart_screen() || !bench::load_series(52)) {
    state.SkipWithError("no chart screen or no series");
    return;
  }
  Vorlind(NumberWeeks, data);
  PlotFlow(NumberWeeks, data);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = Encode(machine::state(), mode, size);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_TerminalFrame_Sixel_80x25(benchmark::State& s) { Frame(s, Mode::sixel, kSmall); }
void BM_TerminalFrame_Kitty_80x25(benchmark::State& s) { Frame(s, Mode::kitty, kSmall); }
void BM_TerminalFrame_Symbols_80x25(benchmark::State& s) { Frame(s, Mode::symbols, kSmall); }
void BM_TerminalFrame_Sixel_160x50(benchmark::State& s) { Frame(s, Mode::sixel, kLarge); }
void BM_TerminalFrame_Kitty_160x50(benchmark::State& s) { Frame(s, Mode::kitty, kLarge); }
void BM_TerminalFrame_Symbols_160x50(benchmark::State& s) { Frame(s, Mode::symbols, kLarge); }
BENCHMARK(BM_TerminalFrame_Sixel_80x25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalFrame_Kitty_80x25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalFrame_Symbols_80x25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalFrame_Sixel_160x50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalFrame_Kitty_160x50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalFrame_Symbols_160x50)->Unit(benchmark::kMillisecond);

}  // namespace
