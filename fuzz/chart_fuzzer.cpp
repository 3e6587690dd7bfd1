// Fuzz target: the price and volume chart and the flow chart on arbitrary series (huge,
// tiny, negative, infinite and not-a-number values, any purchase week, any name bytes),
// on each adapter, with the driver and font files of the build.
//
// The input is text. Rows are vorlind-chart's CSV (week,vol,hi,low,last,trend,flow; the
// week number is ignored, numbers as strtod reads them, so -1e999, nan and 0x1p-1074
// all occur); besides them "A<n>" picks the adapter, "P<x>" the purchase price, "W<n>"
// the purchase week, "N<text>" and "D<text>" the name and the date.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/graph.h"
#include "charts/colors.h"
#include "charts/flow_chart.h"
#include "charts/price_chart.h"
#include "fuzz/fuzz_support.h"
#include "platform/gfx/surface.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"
#include "quotes/series.h"

namespace {

constexpr const char* kAdapters[] = {"vga", "ega", "cga", "mcga", "att400"};

std::string driver_folder;  // DOS form of the folder that holds this program and the driver files

struct Input {
  int adapter = 0;
  std::vector<Week> weeks;
};

double number(const char*& p, const char* end) {
  std::string field;
  while (p < end && *p != ',') field += *p++;
  if (p < end) ++p;
  return std::strtod(field.c_str(), nullptr);
}

void copy_text(char* to, std::size_t size, std::string_view text) {
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(to, text.data(), n);
  to[n] = '\0';
}

Input parse(std::string_view text) {
  Input in;
  PurchasePrice = 0;
  PurchaseWeek = 0;
  StockName[0] = ChartName[0] = '\0';
  while (!text.empty()) {
    const std::size_t cut = text.find('\n');
    const std::string line(text.substr(0, cut));
    text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
    if (line.empty()) continue;
    const std::string_view rest = std::string_view(line).substr(1);
    switch (line[0]) {
      case 'A':
        in.adapter = std::atoi(line.c_str() + 1);
        continue;
      case 'P':
        PurchasePrice = std::strtod(line.c_str() + 1, nullptr);
        continue;
      case 'W':
        PurchaseWeek = static_cast<std::int16_t>(std::strtol(line.c_str() + 1, nullptr, 10));
        continue;
      case 'N':
        copy_text(StockName, kStockNameSize, rest);
        continue;
      case 'D':
        copy_text(ChartName, kChartNameSize, rest);
        continue;
      case 'w':
        continue;  // the CSV header
      default:
        break;
    }
    if (in.weeks.size() == static_cast<std::size_t>(kMaxWeeks)) continue;
    const char* p = line.c_str();
    const char* end = p + line.size();
    number(p, end);  // the week number
    Week w{};
    for (double* v : {&w.vol, &w.hi, &w.low, &w.last, &w.trend, &w.flow}) *v = number(p, end);
    in.weeks.push_back(w);
  }
  in.adapter = ((in.adapter % 5) + 5) % 5;
  return in;
}

}  // namespace

// Real names, not the aliases dos_form would show: each component then resolves at once,
// without listing its folder on every run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  driver_folder =
      "C:" + std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "\\";
  for (char& c : driver_folder)
    if (c == '/') c = '\\';
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  Input in = parse({reinterpret_cast<const char*>(bytes), size});
  if (in.weeks.empty()) return 0;  // the program charts only a series with a week
  NumberWeeks = static_cast<std::int16_t>(in.weeks.size());

  setenv("VORLIND_ADAPTER", kAdapters[in.adapter], 1);
  gfx::reset();
  machine::reset();
  const int driver = OpenGraphics(driver_folder.c_str());
  EnterChartMode(FixChartMode(driver));
  const int colours = MaxColors;

  Vorlind(NumberWeeks, in.weeks.data());
  const int drew = PlotFlow(NumberWeeks, in.weeks.data());
  fuzz::require(drew == (FindMaxFlow(NumberWeeks, in.weeks.data()) >= 1e-20 ? 1 : 0),
                "PlotFlow says whether it drew");

  const machine::State& s = machine::state();
  const std::size_t pixels = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
  fuzz::require(fuzz::all_below(s.framebuffer.data(), pixels, colours),
                "every pixel a colour of the mode");
  return 0;
}
