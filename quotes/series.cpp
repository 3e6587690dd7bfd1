// Storage of the weekly series and the marker globals.
#include "quotes/series.h"

#include <string>
#include <vector>

namespace {
std::string week_dates;  // each date and its terminator
std::vector<std::uint32_t> week_date_at;
}  // namespace

const char* WeekDateText(int week) {
  return week_dates.data() + week_date_at[static_cast<std::size_t>(week)];
}

void KeepWeekDateText(const char* text, std::size_t length) {
  week_date_at.push_back(static_cast<std::uint32_t>(week_dates.size()));
  week_dates.append(text, length);
  week_dates.push_back('\0');
}

void ForgetWeekDates() {
  week_dates = {};
  week_date_at = {};
}

Week* data = nullptr;
std::int16_t NumberWeeks = 0;
char StockName[kStockNameSize] = {};
char ChartName[kChartNameSize] = {};
double PurchasePrice = 0;
std::int16_t PurchaseWeek = 0;
bool WeeksTruncated = false;
