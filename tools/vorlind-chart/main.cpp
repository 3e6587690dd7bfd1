// vorlind-chart: loads a quote file as vorlind does and writes the series and the charts.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/pc/escape.h"
#include "quotes/reader.h"
#include "tools/cli/options.h"
#include "tools/vorlind-chart/batch_front_end.h"
#include "tools/vorlind-chart/chart_png.h"
#include "tools/vorlind-chart/export.h"
#include "tools/vorlind-chart/options.h"
#include "tools/vorlind-chart/output_file.h"
#include "tools/vorlind-chart/quote_file.h"

#ifndef VORLIND_VERSION
#define VORLIND_VERSION "unknown"
#endif

namespace {

int fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "vorlind-chart: %s: %s\n", machine::escaped_text(path).c_str(), reason.c_str());
  return 1;
}

// Every output is checked before anything is read or written, so that a refused one
// leaves every file as it was. *target is the path to write for each given name.
bool outputs_allowed(const vorlind_chart::Options& options, std::string* price_target, std::string* flow_target) {
  std::vector<std::string> accepted;
  for (auto [given, target] : {std::pair{&options.price_png, price_target}, std::pair{&options.flow_png, flow_target}}) {
    if (given->empty()) continue;
    std::string why;
    if (!vorlind_chart::check_output(*given, options.quote_file, accepted, target, &why)) {
      fail(*given, why);
      return false;
    }
    accepted.push_back(*target);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  vorlind_chart::Options options;
  std::string error;
  const cli::Command command = vorlind_chart::parse_options(argc, argv, &options, &error);
  if (int status = cli::answer(command, "vorlind-chart", VORLIND_VERSION, vorlind_chart::usage_text(), error);
      status >= 0)
    return status;
  // The tool's own default is vga, whatever VORLIND_ADAPTER says.
  gfx::set_adapter(options.adapter.empty() ? "vga" : options.adapter.c_str());

  frontend::attach(std::make_unique<vorlind_chart::BatchFrontEnd>());
  std::string price_target, flow_target;
  if (!outputs_allowed(options, &price_target, &flow_target)) return 1;
  const std::string& path = options.quote_file;
  std::string reason;
  pc::FILE* file = vorlind_chart::open_quote_file(path.c_str(), &reason);
  if (file == nullptr) return fail(path, reason);
  ReadQuoteFile(file);
  if (WeeksTruncated)
    std::fprintf(stderr, "vorlind-chart: %s: warning: only the first %d weeks were read; the rest is left out\n",
                 machine::escaped_text(path).c_str(), kMaxWeeks);
  if (NumberWeeks == 0) return fail(path, "holds no week (no line with a date and values)");

  if (options.csv || options.json) {
    std::string out = options.csv ? vorlind_chart::series_csv() : vorlind_chart::series_json();
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
      return fail("standard output", "cannot write");
  }
  if (options.price_png.empty() && options.flow_png.empty()) return 0;
  return vorlind_chart::write_charts(price_target, flow_target);
}
