// vorlind-chart: loads a quote file as vorlind does and writes the series and the charts.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/printable.h"
#include "quotes/reader.h"
#include "tools/chart_png.h"
#include "tools/batch_front_end.h"
#include "tools/export.h"
#include "tools/options.h"
#include "tools/output_file.h"
#include "tools/quote_file.h"

#ifndef VORLIND_VERSION
#define VORLIND_VERSION "unknown"
#endif

namespace {

int fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "vorlind-chart: %s: %s\n", machine::printable(path).c_str(), reason.c_str());
  return 1;
}

// Every output is checked before anything is read or written, so that a refused one
// leaves every file as it was. *target is the path to write for each given name.
bool outputs_allowed(const chart_tool::Options& options, std::string* price_target, std::string* flow_target) {
  std::vector<std::string> accepted;
  for (auto [given, target] : {std::pair{&options.price_png, price_target}, std::pair{&options.flow_png, flow_target}}) {
    if (given->empty()) continue;
    std::string why;
    if (!chart_tool::check_output(*given, options.quote_file, accepted, target, &why)) {
      fail(*given, why);
      return false;
    }
    accepted.push_back(*target);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  chart_tool::Options options;
  std::string error;
  switch (chart_tool::parse_options(argc, argv, &options, &error)) {
    case chart_tool::Command::help:
      std::fputs(chart_tool::usage_text(), stdout);
      return 0;
    case chart_tool::Command::version:
      std::printf("vorlind-chart %s\n", VORLIND_VERSION);
      return 0;
    case chart_tool::Command::usage_error:
      std::fprintf(stderr, "vorlind-chart: %s\n%s", machine::printable(error).c_str(), chart_tool::usage_text());
      return 2;
    case chart_tool::Command::run:
      break;
  }
  // initgraph detects what VORLIND_ADAPTER names, as in the program; the tool's own
  // default is vga, whatever the environment says.
  setenv("VORLIND_ADAPTER", options.adapter.empty() ? "vga" : options.adapter.c_str(), 1);

  frontend::attach(std::make_unique<chart_tool::BatchFrontEnd>());
  std::string price_target, flow_target;
  if (!outputs_allowed(options, &price_target, &flow_target)) return 1;
  const std::string& path = options.quote_file;
  std::string reason;
  pc::FILE* file = chart_tool::open_quote_file(path.c_str(), &reason);
  if (file == nullptr) return fail(path, reason);
  ReadQuoteFile(file);
  if (WeeksTruncated)
    std::fprintf(stderr, "vorlind-chart: %s: warning: only the first %d weeks were read; the rest is left out\n",
                 machine::printable(path).c_str(), kMaxWeeks);
  if (NumberWeeks == 0) return fail(path, "holds no week (no line with a date and values)");

  if (options.csv || options.json) {
    std::string out = options.csv ? chart_tool::series_csv() : chart_tool::series_json();
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
      return fail("standard output", "cannot write");
  }
  if (options.price_png.empty() && options.flow_png.empty()) return 0;
  return chart_tool::write_charts(price_target, flow_target);
}
