// Days of the civil calendar as numbers, for ordering rows and forming Monday-to-Sunday weeks.
#pragma once
#include <cstdint>

namespace daily {

struct CivilDate {
  int year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};

// Days since 1970-01-01 (negative before), proleptic Gregorian calendar.
std::int32_t DayNumber(CivilDate date);
CivilDate DateOfDay(std::int32_t day_number);

// True for a date that exists (year 1 to 9999).
bool ValidDate(CivilDate date);

// The week a day belongs to, counted in Mondays: days of one week, Monday to Sunday, share it.
std::int32_t WeekOfDay(std::int32_t day_number);

}  // namespace daily
