// vorlind-chart: loads a quote file as vorlind does and writes the series and the charts.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "daily/load.h"
#include "quotes/series.h"
#include "tools/cli/options.h"
#include "tools/cli/table_options.h"
#include "tools/vorlind-chart/batch_front_end.h"
#include "tools/vorlind-chart/chart_png.h"
#include "tools/vorlind-chart/export.h"
#include "tools/vorlind-chart/options.h"
#include "tools/cli/quote_file.h"

#ifndef VORLIND_VERSION
#define VORLIND_VERSION "unknown"
#endif

namespace {

int fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "vorlind-chart: %s: %s\n", path.c_str(), reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  vorlind_chart::Options options;
  std::string error;
  const cli::Command command = vorlind_chart::parse_options(argc, argv, &options, &error);
  if (int status = cli::answer(command, "vorlind-chart", VORLIND_VERSION, vorlind_chart::usage_text(), error);
      status >= 0)
    return status;
  // initgraph detects what VORLIND_ADAPTER names, as in the program; the tool's own
  // default is vga, whatever the environment says.
  setenv("VORLIND_ADAPTER", options.adapter.empty() ? "vga" : options.adapter.c_str(), 1);

  frontend::attach(std::make_unique<vorlind_chart::BatchFrontEnd>());
  const std::string& path = options.quote_file;
  std::string reason;
  pc::FILE* file = cli::open_quote_file(path.c_str(), &reason);
  if (file == nullptr) return fail(path, reason);
  daily::LoadReport load;
  const std::filesystem::path host(path);
  daily::LoadQuotes(file, {options.table.table, options.table.name, host.stem().string(), host.filename().string()},
                    &load);
  cli::print_table_notes("vorlind-chart", path, load.file, load.name_cut);
  if (WeeksTruncated && !load.file.table)
    std::fprintf(stderr, "vorlind-chart: %s: warning: only the first %d weeks were read; the rest is left out\n",
                 path.c_str(), kMaxWeeks);
  if (NumberWeeks == 0) return fail(path, cli::no_week_reason(load.file));

  if (options.csv || options.json) {
    std::string out = options.csv ? vorlind_chart::series_csv() : vorlind_chart::series_json();
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
      return fail("standard output", "cannot write");
  }
  if (options.price_png.empty() && options.flow_png.empty()) return 0;
  return vorlind_chart::write_charts(options.price_png, options.flow_png);
}
