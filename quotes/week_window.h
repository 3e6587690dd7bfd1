// Which weeks of a quote file to chart: the last N, or those between two dates, as if
// every other week line had been deleted from the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "quotes/read_report.h"

struct WeekWindow {
  int last = 0;            // keep the last this many weeks; 0: all
  std::int32_t from = 0;   // yyyymmdd; 0: from the first week
  std::int32_t to = 0;     // yyyymmdd; 0: to the last week
  bool any() const { return last > 0 || from > 0 || to > 0; }
};

// A date given as YYYY-MM-DD as yyyymmdd; false when it is not a real date.
bool ParseIsoDate(const std::string& text, std::int32_t* yyyymmdd);

// The reads that stay: every read but the week reads the window leaves out, in order.
// With from or to, every week must have a date that can be read: false with *error naming
// the first line that has none. The last weeks are counted after the dates chose.
bool KeepWeeks(const std::vector<QuoteRead>& reads, const WeekWindow& window,
               std::vector<QuoteRead>* kept, std::string* error);
