// Storage of the weekly series and the marker globals.
#include "quotes/series.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {
// Each date and its terminator, end to end in the first week_dates_used bytes of room
// that grows by doubling: a date is one copy, and the room is not cleared first.
std::unique_ptr<char[]> week_dates;
std::size_t week_dates_used = 0;
std::size_t week_dates_room = 0;
std::vector<std::uint32_t> week_date_at;
}  // namespace

const char* WeekDateText(int week) {
  return week_dates.get() + week_date_at[static_cast<std::size_t>(week)];
}

void KeepWeekDateText(const char* text, std::size_t length) {
  const std::size_t used = week_dates_used + length + 1;
  if (used > week_dates_room) {
    const std::size_t room = std::max(2 * week_dates_room, used + 1024);
    auto grown = std::make_unique_for_overwrite<char[]>(room);
    if (week_dates_used != 0) std::memcpy(grown.get(), week_dates.get(), week_dates_used);
    week_dates = std::move(grown);
    week_dates_room = room;
  }
  week_date_at.push_back(static_cast<std::uint32_t>(week_dates_used));
  char* at = week_dates.get() + week_dates_used;
  if (length >= 8 && length <= 16) {
    // A date's usual length: two fixed copies that may overlap, no call.
    std::memcpy(at, text, 8);
    std::memcpy(at + length - 8, text + length - 8, 8);
  } else {
    std::memcpy(at, text, length);
  }
  at[length] = '\0';
  week_dates_used = used;
}

void ForgetWeekDates() {
  week_dates.reset();
  week_dates_used = 0;
  week_dates_room = 0;
  week_date_at = {};
}

Week* data = nullptr;
std::int16_t NumberWeeks = 0;
char StockName[kStockNameSize] = {};
char ChartName[kChartNameSize] = {};
double PurchasePrice = 0;
std::int16_t PurchaseWeek = 0;
bool WeeksTruncated = false;
