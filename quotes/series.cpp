// Storage of the weekly series and the marker globals.
#include "quotes/series.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {
// Each date and its terminator, end to end in the first week_dates_used bytes of room
// that grows by doubling, and where each starts: a date is one copy, and neither room is
// cleared first.
std::unique_ptr<char[]> week_dates;
std::size_t week_dates_used = 0;
std::size_t week_dates_room = 0;
std::unique_ptr<std::uint32_t[]> week_date_at;
std::size_t week_date_count = 0;
std::size_t week_date_room = 0;

// Items given a doubled room (at least `least`), the first `used` copied over.
template <typename T>
void Grow(std::unique_ptr<T[]>& items, std::size_t used, std::size_t* room, std::size_t least) {
  const std::size_t grown_room = std::max(2 * *room, least);
  auto grown = std::make_unique_for_overwrite<T[]>(grown_room);
  if (used != 0) std::memcpy(grown.get(), items.get(), used * sizeof(T));
  items = std::move(grown);
  *room = grown_room;
}

// Room for `used` bytes of dates and one more start.
[[gnu::noinline]] void GrowWeekDates(std::size_t used) {
  if (used > week_dates_room) Grow(week_dates, week_dates_used, &week_dates_room, used + 1024);
  if (week_date_count == week_date_room) Grow(week_date_at, week_date_count, &week_date_room, 128);
}

}  // namespace

const char* WeekDateText(int week) {
  return week_dates.get() + week_date_at[static_cast<std::size_t>(week)];
}

void KeepWeekDateText(const char* text, std::size_t length) {
  const std::size_t used = week_dates_used + length + 1;
  if (used > week_dates_room || week_date_count == week_date_room) GrowWeekDates(used);
  week_date_at[week_date_count++] = static_cast<std::uint32_t>(week_dates_used);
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
  week_date_at.reset();
  week_date_count = 0;
  week_date_room = 0;
}

Week* data = nullptr;
std::int16_t NumberWeeks = 0;
char StockName[kStockNameSize] = {};
char ChartName[kChartNameSize] = {};
double PurchasePrice = 0;
std::int16_t PurchaseWeek = 0;
bool WeeksTruncated = false;
