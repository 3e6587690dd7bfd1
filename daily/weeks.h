// Weeks from days: calendar weeks from Monday to Sunday, the volume summed, the highest
// high, the lowest low, the last close, dated by the last trading day.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "daily/calendar.h"
#include "daily/dates.h"

namespace daily {

// A count of lines and the first few of them, for the report.
inline constexpr std::size_t kLinesNamed = 5;
struct LineTally {
  long count = 0;
  std::vector<long> first_lines;  // the lowest kLinesNamed line numbers, in order
};
void Count(LineTally* tally, long line_number);
void Merge(LineTally* into, const LineTally& from);

// One row read: its date and time, its line in the file, its values.
struct Day {
  Stamp stamp;
  long line;
  double vol;
  double hi;
  double low;
  double close;
};

// One week formed.
struct DayWeek {
  CivilDate date;  // its last trading day
  double vol;
  double hi;
  double low;
  double last;
};

struct WeekDays {
  std::vector<Day> days;
  std::size_t distinct = 0;  // days[0, distinct) hold no repeated stamp
};

// The days of a table, by week. Memory grows with the weeks and the distinct times
// within them, not with the rows: repeated stamps are folded away as they pile up.
struct WeekSet {
  std::map<std::int32_t, WeekDays> weeks;  // by WeekOfDay
  std::int32_t cutoff = INT32_MAX;         // weeks from here on are left out
  bool weeks_left_out = false;
  LineTally repeated;
  LineTally unreadable_dates;  // rows whose date this reading of the dates cannot take
  long rows = 0;               // rows that gave a day
  // The week of the last day added, as rows of one week mostly come together. A copy of
  // the set must clear it (it points into the map it was copied from).
  std::int32_t cached_key = INT32_MIN;
  WeekDays* cached = nullptr;
  // The last row on or before a purchase day, for its close.
  std::int32_t bought_day = INT32_MIN;
  std::optional<Day> bought;
};

// Adds a day; a stamp met again replaces the earlier day (the later row in the file
// wins). Beyond max_weeks weeks the latest are left out.
void AddDay(WeekSet* set, const Day& day, std::size_t max_weeks);

// The weeks, oldest first.
std::vector<DayWeek> FormWeeks(WeekSet* set);

}  // namespace daily
