// Dates and times of day in the fields of a price table, in the forms data sites write.
#pragma once
#include <cstdint>
#include <string_view>

namespace daily {

inline constexpr std::int32_t kMillisecondsPerDay = 86'400'000;

// A day and a time of day: the order of the rows.
struct Stamp {
  std::int32_t day;          // DayNumber of the date
  std::int32_t millisecond;  // since midnight, as written (no time zone applied)
  friend bool operator==(const Stamp&, const Stamp&) = default;
  friend auto operator<=>(const Stamp&, const Stamp&) = default;
};

// What a date field says. A slash date with the day and the month in either order
// ("01/05/2024") has two readings; every other form one, in both members.
struct DateReading {
  Stamp month_first;
  Stamp day_first;
  bool month_first_valid = false;
  bool day_first_valid = false;
  bool slash = false;           // the two readings may differ
  bool first_above_12 = false;  // a slash date whose first number cannot be a month
};

// Reads 2024-01-05 (or 2024/01/05), optionally followed by a time ("2024-01-05 16:00:00",
// "2024-01-05T16:00:00Z"); 20240105; 01/05/2024 or 1/5/24 (two-digit years: 50 to 99 are
// 19xx, 00 to 49 20xx); 05.01.2024 (day first); Unix time in seconds (9 or 10 digits) or
// milliseconds (12 or 13). False when the field holds none of these or no valid date.
bool ReadDate(std::string_view field, DateReading* reading);

// Reads a time of day: "16:00", "16:00:00", "4:00 PM", "160000", "1600". False when none.
bool ReadTimeOfDay(std::string_view field, std::int32_t* millisecond);

}  // namespace daily
