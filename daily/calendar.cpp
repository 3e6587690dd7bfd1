// Civil dates to day numbers and back, by whole eras of 400 years.
#include "daily/calendar.h"

namespace daily {

namespace {

// C++ division cuts toward zero, so one is taken off when there is a remainder and the signs
// differ: -1 by 7 gives -1, not 0. Days and years before the epoch need this.
constexpr std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

bool LeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

// Years counted from March, so that the leap day ends the year.
std::int32_t DayNumber(CivilDate date) {
  const std::int32_t year = date.year - (date.month <= 2);
  const std::int32_t era = FloorDiv(year, 400);
  const std::int32_t year_of_era = year - era * 400;
  const std::int32_t month_from_march = (date.month + 9) % 12;
  // Gives the days before a month counted from March: 0 for March, 31 for April, 61 for May.
  const std::int32_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
  const std::int32_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 400 years hold 146,097 days; 719,468 is the distance from 1 March of year 0 to 1970-01-01,
  // which therefore comes out as 0.
  return era * 146097 + day_of_era - 719468;
}

CivilDate DateOfDay(std::int32_t day_number) {
  const std::int32_t z = day_number + 719468;
  const std::int32_t era = FloorDiv(z, 146097);
  const std::int32_t day_of_era = z - era * 146097;
  // Takes out the leap days so that dividing by 365 is exact. The last day of an era, 146,096,
  // becomes 145,999 and gives year 399, not 400.
  const std::int32_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int32_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int32_t month_from_march = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  const int month =
      static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  // January and February were counted in the year before, so they get it back here.
  const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2));
  return {year, month, day};
}

// The month is tested before DaysInMonth uses it as an index.
bool ValidDate(CivilDate date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

// 1970-01-05 was a Monday.
std::int32_t WeekOfDay(std::int32_t day_number) { return FloorDiv(day_number + 3, 7); }

}  // namespace daily
