// Charts as PNG: GraphMode's search and the driver's mode and palette, then the charts.
#include "tools/vorlind-chart/chart_png.h"

#include <cstdio>

#include "app/graph.h"
#include "charts/flow_chart.h"
#include "charts/price_chart.h"
#include "platform/disk.h"
#include "platform/gfx/png_writer.h"
#include "platform/graphics.h"
#include "platform/pc/escape.h"
#include "platform/pc/machine.h"
#include "quotes/series.h"
#include "tools/cli/output_file.h"

namespace vorlind_chart {

namespace {

// A stroked font that cannot be loaded leaves the 8 x 8 font in force, which is the
// only one eight pixels high at size 1.
bool font_loads(int font) {
  pc::settextstyle(pc::DEFAULT_FONT, pc::HORIZ_DIR, 1);
  const int cell = pc::textheight("M");
  pc::settextstyle(font, pc::HORIZ_DIR, 1);
  return pc::textheight("M") != cell;
}

bool write(const std::string& path, int scale) {
  std::string why;
  thread_local std::string png;  // kept for the run's second picture
  if (gfx::encode_png(machine::state(), scale, &png, &why) && cli::write_output(path, png, &why))
    return true;
  std::fprintf(stderr, "vorlind-chart: %s: %s\n", machine::escaped_text(path).c_str(), why.c_str());
  return false;
}

}  // namespace

int start_graphics() {
  // Once a process: the processes of many files inherit it from the one that forks them.
  static const int graphdriver = [] {
    const int driver = GraphMode();
    for (auto [font, file] :
         {std::pair{pc::TRIPLEX_FONT, "TRIP.CHR"}, std::pair{pc::SMALL_FONT, "LITT.CHR"}})
      if (!font_loads(font))
        std::fprintf(stderr,
                     "vorlind-chart: warning: %s not found or damaged in the driver folder and in "
                     "%s; the text is in "
                     "the 8 x 8 font\n",
                     file, pc::datafolder().c_str());
    return driver;
  }();
  return graphdriver;
}

int write_charts(const std::string& price_png, const std::string& flow_png, int scale) {
  EnterChartMode(FixChartMode(start_graphics()));
  Vorlind(NumberWeeks, data);
  if (!price_png.empty() && !write(price_png, scale)) return 1;
  if (flow_png.empty()) return 0;
  if (PlotFlow(NumberWeeks, data) == 0)
    std::fprintf(
        stderr,
        "vorlind-chart: no flow to draw (every weekly flow is 0): %s shows the price chart alone\n",
        machine::escaped_text(flow_png).c_str());
  return write(flow_png, scale) ? 0 : 1;
}

}  // namespace vorlind_chart
