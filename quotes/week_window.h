// Which weeks of a quote file to chart: the last N, or those between two dates, as if
// every other week line had been deleted from the file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct WeekWindow {
  int last = 0;           // keep the last this many weeks; 0: all
  std::int32_t from = 0;  // yyyymmdd; 0: from the first week
  std::int32_t to = 0;    // yyyymmdd; 0: to the last week
  bool any() const { return last > 0 || from > 0 || to > 0; }
};

// A date given as YYYY-MM-DD as yyyymmdd; false when it is not a real date.
bool ParseIsoDate(const std::string& text, std::int32_t* yyyymmdd);

// text (as a file read in text mode gives it) with the week reads the window leaves out
// taken away, every other read kept as it is. With from or to, every week must have a
// date that can be read: false with *error naming the first line that has none. The
// last weeks are counted among those the dates chose.
bool KeepWeeks(std::string_view text, const WeekWindow& window, std::string* kept,
               std::string* error);
