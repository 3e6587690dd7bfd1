// A loaded series for the benchmarks to draw, on the chart screen of the tests
// (tests/support/chart_screen.h).
#pragma once
#include <string>

#include "bench/bench_files.h"
#include "platform/dos/host_file.h"
#include "quotes/reader.h"
#include "tests/support/chart_screen.h"

namespace bench {

// The chart screen, opened once per process: the set-up is not what is measured.
inline bool open_chart_screen() {
  static const bool opened = chart_test::OpenChartScreen("vga");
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
