// Command line of vorlind-chart: what to write and which quote files to read.
#pragma once
#include <string>
#include <vector>

#include "quotes/week_window.h"
#include "tools/cli/options.h"
#include "tools/cli/table_options.h"

namespace vorlind_chart {

inline constexpr int kMaxScale = 8;

struct Options {
  std::string adapter;    // vga ega cga mcga att400; empty: not given (vga)
  std::string price_png;  // -o; "-" standard output
  std::string flow_png;   // --flow; "-" standard output
  bool csv = false;
  bool json = false;
  std::string out_dir;  // --out-dir: every output of every file goes there
  int jobs = 0;         // -j; 0: as many as there are cores
  int scale = 1;        // --scale: each pixel a scale x scale block
  bool check = false;   // --check: what the reader makes of each line, nothing written
  WeekWindow window;    // --last, --from, --to
  std::vector<std::string> quote_files;
  cli::TableArgs table;  // how a daily price table is read
};

using cli::Command;

// Parses argv; on usage_error *error says what is wrong.
Command parse_options(int argc, const char* const* argv, Options* options, std::string* error);

const char* usage_text();

}  // namespace vorlind_chart
