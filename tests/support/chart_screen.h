// The chart screen of tests and benchmarks: a graphics screen set up as the program
// sets it up, a series builder, and framebuffer read-back.
#pragma once
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/graph.h"
#include "platform/gfx/surface.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"
#include "quotes/series.h"

namespace chart_test {

// The build's driver and font files, as a DOS directory ("C:\...\bin\"): VORLIND_BIN,
// else the working directory (the benchmarks run in bin/).
inline std::string DriverDirectoryOfBuild() {
  const char* bin = std::getenv("VORLIND_BIN");
  const std::string host = bin != nullptr ? bin : std::filesystem::current_path().string();
  std::string dos = "C:";
  for (char c : host) dos += c == '/' ? '\\' : c;
  return dos + "\\";
}

// Power-on, then initgraph for the adapter and the chart mode of the run; false on failure.
inline bool OpenChartScreen(const char* adapter) {
  gfx::set_adapter(adapter);
  machine::reset();
  gfx::reset();
  int driver = pc::DETECT;
  int mode = 0;
  const std::string directory = DriverDirectoryOfBuild();
  pc::initgraph(&driver, &mode, directory.c_str());
  if (driver < 0) return false;
  EnterChartMode(FixChartMode(driver));
  return true;
}

inline int Pixel(int x, int y) {
  const machine::State& s = machine::state();
  return s.framebuffer[static_cast<std::size_t>(y * s.width + x)];
}

inline std::vector<int> RowsOf(int x, int colour) {
  std::vector<int> rows;
  for (int y = 0; y < machine::state().height; ++y)
    if (Pixel(x, y) == colour) rows.push_back(y);
  return rows;
}

inline std::vector<int> ColumnsOf(int y, int colour) {
  std::vector<int> columns;
  for (int x = 0; x < machine::state().width; ++x)
    if (Pixel(x, y) == colour) columns.push_back(x);
  return columns;
}

inline int CountOf(int colour) {
  const machine::State& s = machine::state();
  int n = 0;
  for (int i = 0; i < s.width * s.height; ++i)
    n += s.framebuffer[static_cast<std::size_t>(i)] == colour;
  return n;
}

// Any pixel of the colour in the rectangle (inclusive)?
inline bool AnyIn(int left, int top, int right, int bottom, int colour) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (Pixel(x, y) == colour) return true;
  return false;
}

// n weeks of the same quote; the trend equals the last price.
inline std::vector<Week> Weeks(int n, double hi, double low, double last, double vol = 0) {
  return std::vector<Week>(static_cast<std::size_t>(n), Week{vol, hi, low, last, last, 0});
}

// No purchase, no title.
inline void ClearMarkers() {
  PurchasePrice = 0;
  PurchaseWeek = 0;
  StockName[0] = '\0';
  ChartName[0] = '\0';
}

}  // namespace chart_test
