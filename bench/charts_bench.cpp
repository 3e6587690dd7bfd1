// The charts: drawing alone on the VGA and CGA screens, and vorlind-chart writing the
// CSV and both PNGs for a file at the week limit, start to end as a user runs it.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/graph.h"
#include "charts/flow_chart.h"
#include "charts/price_chart.h"
#include "platform/gfx/surface.h"
#include "platform/pc/machine.h"
#include "quotes/series.h"

namespace {

// The build's bin/ folder, beside which this benchmark is built.
std::string BinDirectory() {
  // The link names the running executable, so the folder found does not depend on the directory
  // the benchmark is started from.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The adapter is put in the environment before the resets and initgraph, so detection runs afresh
// for each benchmark. Returns false when initgraph leaves a negative driver number, its sign of
// failure.
bool OpenScreen(const char* adapter) {
  setenv("VORLIND_ADAPTER", adapter, 1);
  machine::reset();
  gfx::reset();
  std::string dos = "C:";
  // The host path is turned into DOS form: "/opt/bin" becomes "C:\opt\bin", and the backslash
  // added in the call makes it a directory prefix.
  for (char c : BinDirectory()) dos += c == '/' ? '\\' : c;
  int driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, (dos + "\\").c_str());
  if (driver < 0) return false;
  EnterChartMode(FixChartMode(driver));
  return true;
}

// A wandering price with a trend and a flow, as the reader would derive them.
std::vector<Week> Series(int weeks) {
  std::vector<Week> s;
  double last = 40;
  for (int i = 0; i < weeks; ++i) {
    const double previous = last;
    last += std::sin(i * 0.37) * 0.8 + std::cos(i * 0.05) * 0.3;
    // The floor of 2 keeps the low, 0.8 under the last price, at 1.2 or more.
    if (last < 2) last = 2;
    const double vol = 1000 + 900 * std::fabs(std::sin(i * 1.3));
    // The final value is volume times the change in price: a volume of 1000 and a rise of 0.5 give
    // 500. The first week has no predecessor, so it gets 0.
    s.push_back(
        Week{vol, last + 0.9, last - 0.8, last, last - 0.2, i == 0 ? 0 : vol * (last - previous)});
  }
  return s;
}

// Opening the screen and making the series stay outside the timed loop, so only drawing is
// measured. The series data must outlive the loop, since the charts are given a bare pointer to
// it.
void Draw(benchmark::State& state, const char* adapter, bool flow) {
  if (!OpenScreen(adapter)) {
    state.SkipWithError("no driver files beside the benchmark");
    return;
  }
  const std::vector<Week> weeks = Series(static_cast<int>(state.range(0)));
  const int n = static_cast<int>(weeks.size());
  std::snprintf(StockName, sizeof StockName, "BENCH CORP\n");
  std::snprintf(ChartName, sizeof ChartName, "12/26/88");
  PurchasePrice = 38.5;
  // Week 10 lies inside even the shortest series drawn, 52 weeks.
  PurchaseWeek = 10;
  for (auto _ : state) {
    Vorlind(n, weeks.data());
    if (flow) benchmark::DoNotOptimize(PlotFlow(n, weeks.data()));
    benchmark::DoNotOptimize(machine::state().framebuffer.data());
  }
  // Items are weeks, not charts, which makes the rates of different series lengths comparable.
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PriceChart_Vga(benchmark::State& state) { Draw(state, "vga", false); }
void BM_BothCharts_Vga(benchmark::State& state) { Draw(state, "vga", true); }
void BM_BothCharts_Cga(benchmark::State& state) { Draw(state, "cga", true); }

BENCHMARK(BM_PriceChart_Vga)->Arg(52)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BothCharts_Vga)->Arg(52)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BothCharts_Cga)->Arg(52)->Arg(32767)->Unit(benchmark::kMicrosecond);

// vorlind-chart --csv -o PRICE.png --flow FLOW.png on 32,767 weeks: the whole process.
void BM_ChartTool(benchmark::State& state) {
  // The process id in the name keeps benchmarks running at the same time out of each other's
  // files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vbc" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string quotes = (dir / "quotes.txt").string();
  std::FILE* out = std::fopen(quotes.c_str(), "w");
  if (out == nullptr) {
    state.SkipWithError("cannot write the quote file");
    return;
  }
  std::fputs("**NAME** BENCH CORP\n**PRICE** 38.5\n", out);
  const std::vector<Week> weeks = Series(static_cast<int>(state.range(0)));
  // Days stay within 1 to 28, valid in every month, and the year is cut to two digits: week 624
  // gives 88 + 12 = 100, written as 00.
  for (std::size_t i = 0; i < weeks.size(); ++i)
    std::fprintf(out, "%02zu/%02zu/%02zu %.0f %.3f %.3f %.3f\n", i % 12 + 1, i % 28 + 1,
                 (88 + i / 52) % 100, weeks[i].vol, weeks[i].hi, weeks[i].low, weeks[i].last);
  std::fclose(out);
  const std::string tool = BinDirectory() + "/vorlind-chart";
  const std::string price = (dir / "p.png").string(), flow = (dir / "f.png").string();
  for (auto _ : state) {
    // Each pass starts a new process, so program start-up is part of the time. The child leaves by
    // _exit when a step fails, which skips the exit handlers and stdio buffers it inherited from
    // the benchmark; the nonzero status then stops the run below.
    const pid_t pid = fork();
    if (pid == 0) {
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
      execl(tool.c_str(), tool.c_str(), "--csv", "-o", price.c_str(), "--flow", flow.c_str(),
            quotes.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("vorlind-chart failed");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}

// The work is done in a child process, whose processor time is not counted as the benchmark's own,
// so wall-clock time is used.
BENCHMARK(BM_ChartTool)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
