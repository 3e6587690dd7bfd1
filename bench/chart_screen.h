// The chart screen as vorlind-chart sets it up, and a loaded series to draw on it.
#pragma once
#include <string>

#include "app/graph.h"
#include "bench/bench_files.h"
#include "platform/dos/host_file.h"
#include "quotes/reader.h"

namespace bench {

// initgraph with the driver and fonts that vorlind-chart would find, then the chart mode
// of the run: the benchmarks stand in the build's bin folder, beside the driver files.
inline bool open_chart_screen() {
  static bool opened = false;
  if (!opened) {
    EnterChartMode(FixChartMode(GraphMode()));
    opened = true;
  }
  return opened;
}

// The series of a generated quote file of `weeks` weeks, read by the program's reader.
inline bool load_series(int weeks) {
  ScratchDir dir;
  const std::string path = dir.path() + "/quotes.txt";
  write_quotes(path, weeks, QuoteForm::decimals);
  pc::FILE* file = dos::open_host_file(path.c_str());
  if (file == nullptr) return false;
  ReadQuoteFile(file);
  return NumberWeeks == weeks;
}

}  // namespace bench
