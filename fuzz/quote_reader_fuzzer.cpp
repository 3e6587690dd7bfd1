// Fuzz target: the quote reader on arbitrary bytes, then the CSV and JSON that
// vorlind-chart would write of what it read.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "quotes/reader.h"
#include "quotes/series.h"
#include "tools/vorlind-chart/export.h"

namespace {

// A value read from a quote line starts at a digit: never negative, never NaN.
bool read_value(double v) { return !std::isnan(v) && v >= 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  ReadQuoteFile(fuzz::text_file(bytes, size));

  fuzz::require(NumberWeeks >= 0 && NumberWeeks <= kMaxWeeks, "NumberWeeks in range");
  fuzz::require((data == nullptr) == (NumberWeeks == 0),
                "data is null exactly when no week was read");
  fuzz::require(std::memchr(StockName, 0, kStockNameSize) != nullptr, "StockName terminated");
  fuzz::require(std::strlen(ChartName) <= kDateChars, "ChartName holds at most a date");
  fuzz::require(read_value(PurchasePrice), "purchase price as read");
  fuzz::require(PurchaseWeek >= 0 && PurchaseWeek <= NumberWeeks,
                "purchase week within the series");
  for (int i = 0; i < NumberWeeks; ++i) {
    const Week& w = data[i];
    fuzz::require(read_value(w.vol) && read_value(w.hi) && read_value(w.low) && read_value(w.last),
                  "week values as read");
  }

  const std::string csv = vorlind_chart::series_csv();
  fuzz::require(fuzz::count_byte(csv, '\n') == static_cast<std::size_t>(NumberWeeks) + 1,
                "one CSV row per week and the header");

  const std::string json = vorlind_chart::series_json();
  fuzz::require(fuzz::valid_utf8(json), "JSON is UTF-8");
  fuzz::require(!fuzz::has_control_byte(json), "no raw control byte in JSON");
  return 0;
}
